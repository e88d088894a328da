#include "lib/page_access/page_message.h"

#include <string>

namespace corvanta {

Result<nlohmann::json> parse_page_message(std::string_view text) {
  using Json = nlohmann::json;
  bool too_deep = false;
  // The parser keeps its own stack of open containers; the callback sees how many are open
  // and drops anything below the limit, so a deep text costs memory linear in its size only.
  const Json::parser_callback_t limit_depth = [&too_deep](int open, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && open >= kMaxPageMessageDepth) too_deep = true;
    return !too_deep;
  };
  Json message = Json::parse(text.begin(), text.end(), limit_depth, /*allow_exceptions=*/false);
  if (too_deep) {
    return fail("invalid bridge request: nested deeper than " + std::to_string(kMaxPageMessageDepth) + " levels");
  }
  if (message.is_discarded()) return fail("invalid bridge request: expected JSON text");
  if (!message.is_object()) return fail("invalid bridge request: expected a JSON object");
  return message;
}

}  // namespace corvanta
