#pragma once
// Compact JSON text written straight into a string: the one place that escapes text and
// formats numbers, shared by every answer and by the project bundle's streamed output.
// Never throws: invalid UTF-8 is replaced, a number with no JSON form is written null.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta {

// A JSON string literal. Quotation mark, backslash and control characters are escaped,
// everything else is copied; invalid UTF-8 becomes U+FFFD (one per maximal bad subpart).
void append_json_string(std::string& out, std::string_view text);
// The same without the quotation marks around it.
void append_json_string_body(std::string& out, std::string_view text);

// The escape JSON writes for a quotation mark, a backslash or a control character.
void append_escape(std::string& out, unsigned char byte);
// "\uXXXX" with lowercase digits, for one UTF-16 code unit.
void append_unicode_escape(std::string& out, uint32_t unit);

// Text from outside (a key, a command name, a piece of the argument text) fit to quote
// in an error message: invalid UTF-8 becomes U+FFFD as in append_json_string, and every
// control character is written as a \u escape, so the message holds no NUL.
std::string printable_text(std::string_view text);

// The shortest number that reads back to the same double; integral values keep ".0"
// so they stay doubles for the reader; NaN and infinities have no JSON form: null.
void append_json_double(std::string& out, double value);

void append_json_int(std::string& out, int64_t value);

// Writes values into `out` with the commas between them; the caller keeps the nesting
// balanced (begin/end) and puts a key before every value inside an object.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void begin_object() { separate(); out_.push_back('{'); needs_comma_ = false; }
  void end_object() { out_.push_back('}'); needs_comma_ = true; }
  void begin_array() { separate(); out_.push_back('['); needs_comma_ = false; }
  void end_array() { out_.push_back(']'); needs_comma_ = true; }

  // `name` is one of this program's own keys: plain ASCII that needs no escaping.
  void key(std::string_view name) {
    separate();
    out_.push_back('"');
    out_.append(name);
    out_.append("\":", 2);
    needs_comma_ = false;
  }

  void null() { separate(); out_.append("null"); needs_comma_ = true; }
  void value(bool flag) { separate(); out_.append(flag ? "true" : "false"); needs_comma_ = true; }
  void value(int64_t number) { separate(); append_json_int(out_, number); needs_comma_ = true; }
  void value(double number) { separate(); append_json_double(out_, number); needs_comma_ = true; }
  void value(std::string_view text) { separate(); append_json_string(out_, text); needs_comma_ = true; }
  void value(const std::string& text) { value(std::string_view(text)); }
  void value(const char* text) = delete;  // would silently pick bool

  template <class T>
  void value(const std::optional<T>& maybe) {
    if (maybe) value(*maybe); else null();
  }

  void value(const std::vector<int64_t>& numbers);
  void value(const std::vector<uint8_t>& bytes);

  // For a value written by hand into raw(), such as a streamed string: call before
  // writing it, then mark_value_written().
  void prepare_raw_value() { separate(); }
  void mark_value_written() { needs_comma_ = true; }
  std::string& raw() { return out_; }

 private:
  void separate() {
    if (needs_comma_) out_.push_back(',');
  }
  std::string& out_;
  bool needs_comma_ = false;
};

}  // namespace corvanta
