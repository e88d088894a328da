#pragma once
// Reads one message that the page sends over the bridge. Every message passes through here
// before any part of it is used, so no page value deeper than the limit, with a repeated
// key or with a NUL byte ever reaches the code behind the bridge. Never recurses on the
// text's nesting itself.

#include <nlohmann/json.hpp>
#include <string_view>

#include "db/result.h"

namespace corvanta {

inline constexpr int kMaxPageMessageDepth = 512;

// Parses one message text from the page into a JSON object; refuses deeper nesting, a key
// given twice in any object, a NUL byte, non-objects and bad text.
Result<nlohmann::json> parse_page_message(std::string_view text);

}  // namespace corvanta
