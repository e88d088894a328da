/*
 * Checks indented_json and write_indented_json against the two-space layout that
 * JSON.stringify(JSON.parse(json), null, 2) gives on the page, byte for byte, for numbers,
 * strings, member order and nesting. Text that is not JSON must fail with the byte offset of the
 * fault, and nesting past 1000 levels is refused. The streaming form must hand out the same text
 * in several pieces and stop at the first piece its sink refuses.
 */
#include "lib/json/indented_json.h"

#include <gtest/gtest.h>

#include <string>

namespace corvanta {
namespace {

struct Case {
  const char* name;
  std::string json;
  std::string indented;  // what JSON.stringify(JSON.parse(json), null, 2) gives
};

TEST(IndentedJson, WritesWhatThePageWritesForTheSameValue) {
  const Case cases[] = {
      {"nesting", R"({"a":[1,{"b":[]},{}],"c":{"d":null,"e":true,"f":false},"g":[[]]})",
       "{\n  \"a\": [\n    1,\n    {\n      \"b\": []\n    },\n    {}\n  ],\n  \"c\": {\n    \"d\": null,\n    \"e\": true,\n"
       "    \"f\": false\n  },\n  \"g\": [\n    []\n  ]\n}"},
      {"numbers",
       "[1.0,-0.0,1e21,1e-7,0.000001,123456789012345678901,9007199254740993,5e-324,1.7976931348623157e308,1e400,"
       "-1e400,1e-400,2.5E+3,100,0.1,-12.50,1e20,123e-20,0.1e1]",
       "[\n  1,\n  0,\n  1e+21,\n  1e-7,\n  0.000001,\n  123456789012345680000,\n  9007199254740992,\n  5e-324,\n"
       "  1.7976931348623157e+308,\n  null,\n  null,\n  0,\n  2500,\n  100,\n  0.1,\n  -12.5,\n"
       "  100000000000000000000,\n  1.23e-18,\n  1\n]"},
      {"strings",
       R"(["\u0041\/\b\f\n\r\t\"\\","\u001f\u007f","é\u00e9","\ud83d\ude00","\ud800","\udc00x","\u2028","\uD83D\uDE00\uDBFF"])",
       "[\n  \"A/\\b\\f\\n\\r\\t\\\"\\\\\",\n  \"\\u001f\x7f\",\n  \"\xc3\xa9\xc3\xa9\",\n  \"\xf0\x9f\x98\x80\",\n"
       "  \"\\ud800\",\n  \"\\udc00x\",\n  \"\xe2\x80\xa8\",\n  \"\xf0\x9f\x98\x80\\udbff\"\n]"},
      {"member order",
       R"({"b":1,"2":2,"a":3,"1":4,"b":5,"01":6,"4294967295":7,"4294967294":8,"-1":9})",
       "{\n  \"1\": 4,\n  \"2\": 2,\n  \"4294967294\": 8,\n  \"b\": 5,\n  \"a\": 3,\n  \"01\": 6,\n"
       "  \"4294967295\": 7,\n  \"-1\": 9\n}"},
      {"a repeated key written with an escape", R"({"a":1,"\u0061":2})", "{\n  \"a\": 2\n}"},
      {"white space around a scalar", " \t\n\"top\" \r\n", "\"top\""},
      {"bytes that are not UTF-8", "[\"a\xff" "b\"]", "[\n  \"a\xef\xbf\xbd" "b\"\n]"},
      {"a long plain string", "[\"" + std::string(100000, 'Q') + "\"]", "[\n  \"" + std::string(100000, 'Q') + "\"\n]"},
  };
  for (const Case& c : cases) {
    Result<std::string> indented = indented_json(c.json);
    ASSERT_TRUE(indented) << c.name << ": " << indented.error();
    EXPECT_EQ(*indented, c.indented) << c.name;
  }
}

TEST(IndentedJson, RefusesTextThatIsNotJson) {
  // One level past the limit: 1001 open brackets fail, while 1000 pass.
  const std::string deep = std::string(1001, '[') + std::string(1001, ']');
  const std::string just_deep_enough = std::string(1000, '[') + std::string(1000, ']');
  const struct {
    std::string json;
    const char* error;
  } cases[] = {
      {"", "invalid JSON at byte 0"},
      {"{", "invalid JSON at byte 1"},
      {"[1,]", "invalid JSON at byte 3"},
      {"01", "invalid JSON at byte 1"},
      {"\"a\x01\"", "invalid JSON at byte 2"},
      {"\"\\x\"", "invalid JSON at byte 1"},
      {"\"\\u12g4\"", "invalid JSON at byte 1"},
      {"\"open", "invalid JSON at byte 5"},
      {"tru", "invalid JSON at byte 0"},
      {"1 2", "invalid JSON at byte 2"},
      {"{\"a\" 1}", "invalid JSON at byte 5"},
      {"{1:2}", "invalid JSON at byte 1"},
      {"-", "invalid JSON at byte 1"},
      {"1.", "invalid JSON at byte 2"},
      {"1e", "invalid JSON at byte 2"},
      {deep, "JSON nested deeper than 1000 levels"},
  };
  // Offsets point at the first byte that cannot continue valid JSON, such as the ] after the comma
  // in "[1,]" at byte 3, or the end of the text for an unclosed string.
  for (const auto& c : cases) {
    Result<std::string> indented = indented_json(c.json);
    ASSERT_FALSE(indented) << c.json.substr(0, 20);
    EXPECT_EQ(indented.error(), c.error) << c.json.substr(0, 20);
  }
  EXPECT_TRUE(indented_json(just_deep_enough));
}

TEST(IndentedJson, WrittenInPiecesItIsTheSameTextAndAFailedPieceEndsIt) {
  // Long strings go out on their own, short ones with the text around them.
  std::string json = "{\"files\":[";
  // Every third file gets a 100000-byte content, which is 14 of the 40 (i = 0, 3, …, 39). More
  // than 14 pieces shows those strings went out apart from the text around them.
  for (int i = 0; i < 40; ++i) {
    json += (i ? ",{" : "{") + std::string("\"n\":") + std::to_string(i) + ",\"content\":\"" +
            std::string(static_cast<size_t>(i % 3 == 0 ? 100000 : 10), static_cast<char>('A' + i % 26)) + "\"}";
  }
  json += "]}";
  std::string joined;
  size_t pieces = 0;
  ASSERT_TRUE(write_indented_json(json, [&](std::string_view piece) {
    joined.append(piece);
    ++pieces;
    return Status{};
  }));
  EXPECT_EQ(joined, *indented_json(json));
  EXPECT_GT(pieces, 14u);

  size_t handed = 0;
  // The sink fails on its second piece. handed staying at 2 shows that no piece is offered after a
  // failure, and the sink's error comes back unchanged.
  Status stopped = write_indented_json(json, [&](std::string_view) -> Status {
    return ++handed == 2 ? Status(fail("disk full")) : Status{};
  });
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error(), "disk full");
  EXPECT_EQ(handed, 2u);

  // The input is checked before any output, so a text that fails to parse reaches the sink with no
  // piece at all.
  EXPECT_EQ(write_indented_json("[1,", [&](std::string_view) {
              ADD_FAILURE() << "a piece of text that is not JSON";
              return Status{};
            }).error(),
            "invalid JSON at byte 3");
}

}  // namespace
}  // namespace corvanta
