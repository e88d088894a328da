/*
 * Checks the JSON text writers for doubles, integers, strings, and for whole records, lists and
 * optionals rendered by to_json_text. The two helpers below wrap the append functions so that each
 * case compares the text of one value. Numbers must match an exact text and also round-trip:
 * strtod must give back the same bits, and nlohmann must read the text as a float. Strings must be
 * escaped minimally, and invalid UTF-8 must be replaced while the output stays acceptable JSON.
 * The record tests pin the full key order, the camelCase key names, and null for every unset
 * optional field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "lib/json/json_text.h"
#include "lib/json/json_writer.h"

namespace corvanta {
namespace {

// Starts from an empty string so the result holds only this value's text, because the append
// functions add to what is already there, as the integer test shows by putting three values into
// one string.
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

TEST(JsonWriterNumbers, DoublesAreShortestAndStayDoubles) {
  struct Case {
    double value;
    const char* text;
  };
  // Whole-valued doubles keep a trailing ".0", so 123456789.0 is written as "123456789.0" and not
  // as an integer. NaN and both infinities have no JSON number form, so they are expected as
  // "null".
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
    // Only finite values are read back, because "null" is not a number for strtod or for a float
    // check.
    if (std::isfinite(c.value)) {
      double back = std::strtod(text.c_str(), nullptr);
      // Compares the bits rather than using ==, because 0.0 == -0.0 would pass even if "-0.0" lost
      // its sign on the way back.
      EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << text << " does not read back";
      // Makes sure a parser sees a float: "1.0" has to be typed as float, where "1" would come
      // back as an integer.
      EXPECT_TRUE(nlohmann::json::parse(text).is_number_float()) << text;
    }
  }
}

// Uses the int64 extremes, where the magnitude of min has no positive int64 counterpart.
TEST(JsonWriterNumbers, IntegersAreDecimal) {
  std::string out;
  append_json_int(out, std::numeric_limits<int64_t>::min());
  out.push_back(' ');
  append_json_int(out, 0);
  out.push_back(' ');
  append_json_int(out, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(out, "-9223372036854775808 0 9223372036854775807");
}

TEST(JsonWriterStrings, EscapesOnlyWhatJsonRequires) {
  struct Case {
    std::string input;
    std::string text;
  };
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

TEST(JsonWriterStrings, InvalidUtf8IsReplacedNotThrown) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string input;
    std::string text;
  };
  // The count of replacements differs by case. A sequence cut short at the end, or one broken by
  // "A", gives a single replacement, but the overlong, surrogate and too-large forms give one per
  // byte: 2, 3 and 4 respectively.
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
    // Also checks that the whole output, quotes included, is valid JSON text and not only equal to
    // the expected bytes.
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
  }
}

TEST(JsonWriterRecords, ProjectWritesEveryKeyInOrder) {
  Project project;
  project.id = 7;
  project.name = "Case \"A\"";
  project.created_at = 1000;
  project.updated_at = 2000;
  project.zoom = 1.0;
  project.pan = {10.0, -4.5};
  project.grid_visible = false;
  // Unset description and notes are written as null but keep their place in the fixed key order,
  // and zoom 1.0 keeps its ".0".
  EXPECT_EQ(to_json_text(project),
            R"({"id":7,"name":"Case \"A\"","description":null,"notes":null,"createdAt":1000,"updatedAt":2000,)"
            R"("zoom":1.0,"pan":{"x":10.0,"y":-4.5},"gridVisible":false})");
  project.description = "d";
  // An empty string is written as "" rather than null, so a set but empty field stays distinct
  // from an unset one.
  project.notes = "";
  EXPECT_NE(to_json_text(project).find(R"("description":"d","notes":"")"), std::string::npos);
}

TEST(JsonWriterRecords, NodeWritesNullsAndBookmarkBytes) {
  FileNode node;
  node.id = 1;
  node.project_id = 2;
  node.file_name = "a.pdf";
  node.file_path = "/tmp/a.pdf";
  node.file_size = 0;
  node.created_at = 5;
  node.updated_at = 5;
  // Every unset optional is null, and the unset position and rotation doubles are written as 0.0.
  EXPECT_EQ(to_json_text(node),
            R"({"id":1,"projectId":2,"displayName":null,"fileName":"a.pdf","filePath":"/tmp/a.pdf",)"
            R"("fileType":null,"fileSize":0,"modifiedAt":null,"parentFolder":null,"bookmark":null,"notes":null,)"
            R"("tags":null,"generatedTag":null,"posX":0.0,"posY":0.0,"rotation":0.0,"createdAt":5,"updatedAt":5,)"
            R"("missing":false})");
  // Bookmark bytes become a JSON array of decimal numbers, e.g. 255 as 255, not as a string.
  node.bookmark = std::vector<uint8_t>{0, 17, 255};
  EXPECT_NE(to_json_text(node).find(R"("bookmark":[0,17,255])"), std::string::npos);
}

TEST(JsonWriterRecords, RelationshipAndViewAnswers) {
  Relationship relationship;
  relationship.id = 3;
  relationship.project_id = 1;
  relationship.source_id = 4;
  relationship.target_id = 5;
  relationship.type = "Draft of";
  relationship.bidirectional = true;
  relationship.control_x = 0.5;
  relationship.generated_tag = "tree://1::/x";
  // Fields left unset default to 0.0 for the doubles and 0 for createdAt and updatedAt.
  EXPECT_EQ(to_json_text(relationship),
            R"({"id":3,"projectId":1,"sourceId":4,"targetId":5,"type":"Draft of","bidirectional":true,)"
            R"("controlX":0.5,"controlY":0.0,"startDx":0.0,"startDy":0.0,"endDx":0.0,"endDy":0.0,)"
            R"("generatedTag":"tree://1::/x","createdAt":0,"updatedAt":0})");

  TreeResponse response;
  response.tag = "timeline://1::/x";
  response.removed_node_ids = {9, 10};
  // Vectors that are left empty are written as [], never null.
  EXPECT_EQ(to_json_text(response),
            R"({"nodes":[],"relationships":[],"tag":"timeline://1::/x","removedNodeIds":[9,10],)"
            R"("removedRelationshipIds":[]})");

  // The brace order is tag, then removed node ids, then removed relationship ids, as the expected
  // text shows.
  TimelineClearResult cleared{"tree://2::/y", {}, {4}};
  EXPECT_EQ(to_json_text(cleared), R"({"tag":"tree://2::/y","removedNodeIds":[],"removedRelationshipIds":[4]})");
}

TEST(JsonWriterRecords, ListsAndOptionalAnswers) {
  std::vector<Project> none;
  // An empty list gives "[]", and list elements are separated by commas with no spaces.
  EXPECT_EQ(to_json_text(none), "[]");
  std::vector<TimelineClearResult> two{{"a", {}, {}}, {"b", {1}, {}}};
  EXPECT_EQ(to_json_text(two),
            R"([{"tag":"a","removedNodeIds":[],"removedRelationshipIds":[]},)"
            R"({"tag":"b","removedNodeIds":[1],"removedRelationshipIds":[]}])");
  // An empty optional is written as null, and a filled one as its value's JSON.
  EXPECT_EQ(to_json_text(std::optional<std::string>{}), "null");
  EXPECT_EQ(to_json_text(std::optional<std::string>{"v"}), "\"v\"");
}

}  // namespace
}  // namespace corvanta
