/*
 * Tests parse_json_strict and the typed readers built on it. Parsing refuses a repeated key at any
 * depth, naming the key and the top-level member it sits under. It keeps members in text order,
 * reads the whole length of the text including bytes after a NUL, and handles very deep nesting.
 * The readers turn a parsed value into int64_t, double, bool or text, and refuse values of any
 * other kind.
 */
#include "lib/json/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace corvanta {
namespace {

// Records a failure without stopping the test when the text does not parse, and returns the parsed
// value either way.
Json parse_ok(std::string_view text) {
  ParsedJson parsed = parse_json_strict(text);
  EXPECT_TRUE(parsed.ok()) << text << ": " << parsed.error;
  return parsed.value;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST(JsonReaderParse, RejectsDuplicateKeysAnywhere) {
  struct Case {
    const char* text;
    const char* key;
    const char* error_key;
  };
  // error_key is the top-level member that holds the duplicate. It is "payload" for a repeat two
  // levels down, and empty when the top level is an array.
  const Case cases[] = {
      {R"({"id":1,"id":2})", "id", "id"},
      {R"({"payload":{"name":"a","name":"b"}})", "name", "payload"},
      {R"({"payload":{"nodes":[{"path":"x"},{"path":"y","path":"z"}]}})", "path", "payload"},
      {R"([{"a":1,"a":1}])", "a", ""},
  };
  for (const Case& c : cases) {
    ParsedJson parsed = parse_json_strict(c.text);
    EXPECT_FALSE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.error, std::string("duplicate key \"") + c.key + "\"") << c.text;
    EXPECT_EQ(parsed.error_key, c.error_key) << c.text;
  }
}

TEST(JsonReaderParse, KeepsTextOrderAndAcceptsRepeatsInSeparateObjects) {
  Json value = parse_ok(R"({"b":[{"k":1},{"k":2}],"a":{"k":null},"c":"\u00e9"})");
  std::string order;
  for (const auto& [key, member] : value.items()) order += key;
  EXPECT_EQ(order, "bac");
  EXPECT_EQ(value["b"][1]["k"], 2);
  EXPECT_EQ(value["c"], "\xC3\xA9");
}

TEST(JsonReaderParse, MalformedTextIsAnError) {
  const std::string texts[] = {"", "{", R"({"a":})", "[1,]", "{\"a\":1} x", "\"\xff\"",
                               // A NUL is no end of the text: what follows it is not dropped.
                               std::string("{\"a\":1}\0", 8), std::string("{\"a\":1}\0{\"a\":2}", 15),
                               std::string("{\"a\":1,\0\"b\":2}", 14)};
  for (const std::string& text : texts) {
    ParsedJson parsed = parse_json_strict(text);
    EXPECT_FALSE(parsed.ok()) << text;
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(JsonReaderParse, DeepNestingNeitherCrashesNorOverflows) {
  // 200000 levels is far beyond the 1000 that indented_json allows. The parse must succeed, and
  // dropping the last ] must make it fail.
  const size_t depth = 200000;
  std::string text(depth, '[');
  text.append(depth, ']');
  ParsedJson parsed = parse_json_strict(text);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  text.pop_back();
  EXPECT_FALSE(parse_json_strict(text).ok());
}

TEST(JsonReaderValues, IntegerRule) {
  struct Case {
    const char* text;
    bool accepted;
    int64_t value;
  };
  // Whole numbers are accepted exactly over the int64_t range. One past either end, 2^64, and any
  // text with a fraction or an exponent, such as 3.0 or 1e2, are refused.
  const Case cases[] = {
      {"3", true, 3},
      {"-1", true, -1},
      {"0", true, 0},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},
      {"-9223372036854775809", false, 0},
      {"18446744073709551616", false, 0},
      {"3.0", false, 0},
      {"1e2", false, 0},
      {"\"3\"", false, 0},
      {"true", false, 0},
      {"null", false, 0},
      {"[3]", false, 0},
  };
  for (const Case& c : cases) {
    auto read = read_integer(parse_ok(c.text));
    ASSERT_EQ(read.ok(), c.accepted) << c.text;
    if (c.accepted) EXPECT_EQ(*read, c.value) << c.text;
    else EXPECT_TRUE(contains(read.error(), "expected an integer")) << read.error();
  }
}

TEST(JsonReaderValues, DoubleBooleanTextRules) {
  EXPECT_EQ(*read_double(parse_ok("1")), 1.0);
  EXPECT_EQ(*read_double(parse_ok("-4.5")), -4.5);
  EXPECT_EQ(*read_double(parse_ok("1e2")), 100.0);
  // 2^64 - 1 has no exact double, so the expected value on the right is rounded the same way.
  EXPECT_EQ(*read_double(parse_ok("18446744073709551615")), 18446744073709551615.0);
  EXPECT_FALSE(read_double(parse_ok("\"1\"")).ok());
  EXPECT_FALSE(read_double(parse_ok("null")).ok());
  EXPECT_TRUE(*read_boolean(parse_ok("true")));
  EXPECT_FALSE(read_boolean(parse_ok("1")).ok());
  EXPECT_FALSE(read_boolean(parse_ok("\"true\"")).ok());
  EXPECT_EQ(*read_text(parse_ok("\"\"")), "");
  EXPECT_FALSE(read_text(parse_ok("5")).ok());
}

}  // namespace
}  // namespace corvanta
