#pragma once
// JSON text laid out with two-space indentation, exactly as the page writes a value it has
// read from JSON: the text JSON.stringify(JSON.parse(json), null, 2) gives, byte for byte.
// So a file written natively from a command's answer is the file the page would write.
// That means the page's rules, not a faithful copy: numbers are read as doubles and written
// in their shortest JavaScript form, strings are escaped as JSON.stringify escapes them,
// and an object's members come in the engine's order (integer keys first, ascending; a
// repeated key keeps its first place and its last value).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "db/result.h"

namespace corvanta {

// The deepest nesting accepted; deeper text is refused rather than read recursively.
inline constexpr int kIndentedJsonMaxDepth = 1000;

// The indented text, or why `json` is not JSON ("invalid JSON at byte N", or "JSON nested
// deeper than 1000 levels").
Result<std::string> indented_json(std::string_view json);

// The same text handed to `sink` a piece at a time, so that it is never held whole: pieces
// of about kIndentedJsonPieceBytes, and a long string as it stands in `json`. Nothing is
// handed over for text that is not JSON; the first failed piece ends the writing with its
// error.
using JsonPieceSink = std::function<Status(std::string_view piece)>;
inline constexpr size_t kIndentedJsonPieceBytes = 1 << 20;
Status write_indented_json(std::string_view json, const JsonPieceSink& sink);

// A double as JavaScript's Number.prototype.toString writes it; NaN and infinities
// as JSON.stringify writes them: null.
void append_js_number(std::string& out, double value);

}  // namespace corvanta
