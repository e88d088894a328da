#pragma once
// Reads one message that the page sends over the bridge. Every message passes through here
// before any part of it is used, so no page value deeper than the limit ever reaches code
// that walks or copies it recursively. Never recurses on the text's nesting itself.

#include <nlohmann/json.hpp>
#include <string_view>

#include "db/result.h"

namespace corvanta {

inline constexpr int kMaxPageMessageDepth = 512;

// Parses one message text from the page into a JSON object; refuses deeper nesting, non-objects, bad text.
Result<nlohmann::json> parse_page_message(std::string_view text);

}  // namespace corvanta
