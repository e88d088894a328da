#include "lib/page_access/page_message.h"

#include <string>

#include "lib/json/json_reader.h"

namespace corvanta {

Result<nlohmann::json> parse_page_message(std::string_view text) {
  // The command interface's own reader: a message means to the bridge what its text
  // would mean to a command, so no repeated key and no NUL gets past either. It stops at
  // the first container past the limit, so a deep text costs no more than the limit.
  ParsedJsonOf<nlohmann::json> parsed = parse_json_strict_limited(text, kMaxPageMessageDepth);
  if (parsed.too_deep) {
    return fail("invalid bridge request: nested deeper than " + std::to_string(kMaxPageMessageDepth) + " levels");
  }
  if (parsed.error.starts_with("duplicate key")) return fail("invalid bridge request: " + parsed.error);
  if (!parsed.ok()) return fail("invalid bridge request: expected JSON text");
  if (!parsed.value.is_object()) return fail("invalid bridge request: expected a JSON object");
  return std::move(parsed.value);
}

}  // namespace corvanta
