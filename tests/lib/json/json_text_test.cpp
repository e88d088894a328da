/*
 * Tests the writers that append JSON text to a string. Doubles take their shortest form that reads
 * back to the same bits and still parses as a floating-point number. int64_t values are written in
 * plain decimal, and strings get only the escapes JSON requires. Bytes that are not valid UTF-8
 * become U+FFFD replacement characters, and each result is checked to be accepted by
 * nlohmann::json.
 */
#include "lib/json/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace corvanta {
namespace {

// Both helpers start from an empty string, so each result is the text of just the one value.
std::string double_text(double value) {
  std::string out;
  append_json_double(out, value);
  return out;
}

std::string string_text(std::string_view value) {
  std::string out;
  append_json_string(out, value);
  return out;
}

TEST(JsonTextNumbers, DoublesAreShortestAndStayDoubles) {
  struct Case {
    double value;
    const char* text;
  };
  // Whole values keep a ".0" so they parse as doubles. NaN and both infinities have no JSON form
  // and become null.
  const Case cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {-4.5, "-4.5"},
      {0.1, "0.1"},
      {0.7, "0.7"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1e300, "1e+300"},
      {5e-324, "5e-324"},
      {123456789.0, "123456789.0"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    std::string text = double_text(c.value);
    EXPECT_EQ(text, c.text) << "value " << c.value;
    if (std::isfinite(c.value)) {
      double back = std::strtod(text.c_str(), nullptr);
      // Comparing bytes rather than values tells -0.0 apart from 0.0.
      EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << text << " does not read back";
      EXPECT_TRUE(nlohmann::json::parse(text).is_number_float()) << text;
    }
  }
}

TEST(JsonTextNumbers, IntegersAreDecimal) {
  std::string out;
  append_json_int(out, std::numeric_limits<int64_t>::min());
  out.push_back(' ');
  append_json_int(out, 0);
  out.push_back(' ');
  append_json_int(out, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(out, "-9223372036854775808 0 9223372036854775807");
}

TEST(JsonTextStrings, EscapesOnlyWhatJsonRequires) {
  struct Case {
    std::string input;
    std::string text;
  };
  // Only the quote, the backslash and bytes below 0x20 are escaped, with short forms where JSON
  // has them. DEL, / and U+2028 pass through. An embedded NUL is escaped because the length, not a
  // terminator, ends the input.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {std::string("nul\0end", 7), R"("nul\u0000end")"},
      {"\x7f/slash", "\"\x7f/slash\""},
      {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80\""},
      {"line\xE2\x80\xA8sep", "\"line\xE2\x80\xA8sep\""},
  };
  for (const Case& c : cases) EXPECT_EQ(string_text(c.input), c.text);
}

TEST(JsonTextStrings, InvalidUtf8IsReplacedNotThrown) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string input;
    std::string text;
  };
  // A sequence cut short gives one replacement in all. Bytes that can never start or continue a
  // valid sequence, as in the overlong, surrogate and too-large forms, give one replacement each.
  const Case cases[] = {
      {"\xff", "\"" + fffd + "\""},
      {"a\xC3", "\"a" + fffd + "\""},                          // cut short at the end
      {"\xE2\x82" "A", "\"" + fffd + "A\""},                  // one replacement per broken sequence
      {"\xC0\xAF", "\"" + fffd + fffd + "\""},                // overlong form
      {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},     // a surrogate
      {"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},  // above U+10FFFF
      {"ok\x80ok", "\"ok" + fffd + "ok\""},
  };
  for (const Case& c : cases) {
    std::string text = string_text(c.input);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
  }
}

}  // namespace
}  // namespace corvanta
