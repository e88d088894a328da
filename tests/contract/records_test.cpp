/*
 * Tests the payload readers from contract/records.h using tables of JSON texts. Each text is
 * parsed strictly and then read, and it must either be accepted or fail with an error that
 * contains a given fragment. A payload may arrive as an object, with camelCase or snake_case keys,
 * or as a positional array of fixed length. The cases cover missing, duplicate and mistyped keys,
 * null where a value is required, wrong array lengths, and errors inside nested node lists, which
 * carry the element index. Each test then reads one payload in full and checks the decoded fields.
 */
#include "contract/records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/json/json_reader.h"

namespace corvanta {
namespace {

// A text that fails to parse is reported with its error, yet the value is still returned so that
// the remaining cases go on running.
Json parse_ok(std::string_view text) {
  ParsedJson parsed = parse_json_strict(text);
  EXPECT_TRUE(parsed.ok()) << text << ": " << parsed.error;
  return parsed.value;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

struct RecordCase {
  const char* text;
  const char* error_part;  // nullptr when accepted
};

// For a case meant to be rejected, ASSERT_FALSE returns from this helper at the first one that was
// accepted, since its error text cannot then be checked; a wrong error text fails only through
// EXPECT, and the loop continues.
void expect_cases(const char* record, const std::vector<RecordCase>& cases,
                  const std::function<Status(const Json&)>& read) {
  for (const RecordCase& c : cases) {
    Status status = read(parse_ok(c.text));
    if (!c.error_part) {
      EXPECT_TRUE(status.ok()) << record << " " << c.text << ": " << status.error();
    } else {
      ASSERT_FALSE(status.ok()) << record << " " << c.text;
      EXPECT_TRUE(contains(status.error(), c.error_part)) << c.text << " gave: " << status.error();
    }
  }
}

// Turns any reader that returns a value-or-error into a Status, so one table runner serves every
// payload type. The reader is captured by copy in the lambda.
template <class Reader>
std::function<Status(const Json&)> status_of(Reader reader) {
  return [reader](const Json& value) -> Status {
    auto read = reader(value);
    if (!read) return std::move(read).take_error();
    return {};
  };
}

// Unknown keys, even nested ones, are ignored, and the optional description may be null or absent.
// The two-element array form gives the name, then the description.
TEST(Payloads, ProjectPayloadCases) {
  expect_cases("ProjectPayload",
               {
                   {R"({"name":"a"})", nullptr},
                   {R"({"name":"a","description":null})", nullptr},
                   {R"({"name":"a","other":{"deep":[1,2]},"x":null})", nullptr},
                   {R"(["a",null])", nullptr},
                   {R"(["a","d"])", nullptr},
                   {R"({"description":"d"})", "missing required key \"name\""},
                   {R"({"name":null})", "key \"name\": expected a string, found null"},
                   {R"({"name":5})", "key \"name\": expected a string"},
                   {R"(["a"])", "array of 2 elements, found an array of 1 element"},
                   {R"(["a",null,null])", "found an array of 3 elements"},
                   {R"("a")", "expected ProjectPayload as an object or an array of 2 elements, found a string"},
                   {"null", "found null"},
                   {"7", "found 7"},
               },
               status_of(read_project_payload));
  // The surrounding spaces survive, so the reader does not trim the name.
  auto read = read_project_payload(parse_ok(R"(["  a  ",null])"));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->name, "  a  ");
  EXPECT_FALSE(read->description.has_value());
}

// Each snake_case key is an alias of its camelCase field, so giving both counts as a duplicate and
// the error names the camelCase key. The id must be a JSON integer: 3.0, "3" and 2^63, one past
// the int64 maximum, are all refused. Required keys are reported in the order id, zoom, panX,
// which is also the order of the positional array.
TEST(Payloads, ViewportPayloadCasesAndAliases) {
  expect_cases("ViewportPayload",
               {
                   {R"({"id":3,"zoom":1,"pan_x":10,"panY":-4.5,"grid_visible":false})", nullptr},
                   {R"({"id":-1,"zoom":1,"panX":0,"panY":0,"gridVisible":true})", nullptr},
                   {R"([3,1,2,3,true])", nullptr},
                   {R"({"id":3,"zoom":1,"panX":0,"panY":1,"pan_y":1,"gridVisible":true})", "duplicate key \"panY\""},
                   {R"({"id":3,"zoom":1,"pan_x":0,"panX":0,"panY":1,"gridVisible":true})", "duplicate key \"panX\""},
                   {R"({"id":3.0,"zoom":1,"panX":0,"panY":0,"gridVisible":true})", "key \"id\": expected an integer"},
                   {R"({"id":"3","zoom":1,"panX":0,"panY":0,"gridVisible":true})", "key \"id\""},
                   {R"({"id":9223372036854775808,"zoom":1,"panX":0,"panY":0,"gridVisible":true})", "key \"id\""},
                   {R"({"id":3,"zoom":1,"panX":0,"panY":0,"gridVisible":1})", "key \"gridVisible\": expected true"},
                   {R"({"id":3,"zoom":1,"panX":0,"panY":0,"grid_visible":"no"})", "key \"grid_visible\""},
                   {R"({})", "missing required key \"id\""},
                   {R"({"id":1,"panY":0})", "missing required key \"zoom\""},
                   {R"({"id":1,"zoom":1,"pan_y":0,"grid_visible":true})", "missing required key \"panX\""},
                   // A wrong type is reported even when an earlier required key is missing.
                   {R"({"gridVisible":"x"})", "key \"gridVisible\""},
                   {R"([3,1,2,3])", "array of 5 elements, found an array of 4 elements"},
                   {R"([3,1,null,3,true])", "key \"panX\": expected a number, found null"},
               },
               status_of(read_viewport_payload));
  // Snake_case and camelCase keys can be mixed within one object and still land in the same
  // fields.
  auto read = read_viewport_payload(parse_ok(R"({"id":3,"zoom":1,"pan_x":10,"panY":-4.5,"grid_visible":false})"));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->id, 3);
  EXPECT_EQ(read->zoom, 1.0);
  EXPECT_EQ(read->pan_x, 10.0);
  EXPECT_EQ(read->pan_y, -4.5);
  EXPECT_FALSE(read->grid_visible);
}

// Errors inside the node list are prefixed with the outer key and the element index, for example
// 'key "nodes": at index 1: missing required key "posY"'. In the array form each node is itself a
// seven-element positional array. With projectId also missing, the element's type error is still
// the one reported.
TEST(Payloads, NodesPayloadCases) {
  expect_cases("NodesPayload",
               {
                   {R"({"projectId":1,"nodes":[]})", nullptr},
                   {R"([1,[["/a",null,1,2,null,null,null]]])", nullptr},
                   {R"({"projectId":1,"nodes":[{"path":"/a","posX":1,"posY":2},{"path":"/b","posX":1}]})",
                    "key \"nodes\": at index 1: missing required key \"posY\""},
                   {R"({"projectId":1,"nodes":[{"path":"/a","posX":"1","posY":2}]})",
                    "at index 0: key \"posX\": expected a number"},
                   {R"({"projectId":1,"nodes":{}})", "key \"nodes\": expected an array, found an object"},
                   {R"({"nodes":[5]})", "at index 0: expected NewNodePayload"},
                   {R"({"projectId":1})", "missing required key \"nodes\""},
                   {R"({"projectId":1,"nodes":null})", "key \"nodes\": expected an array, found null"},
               },
               status_of(read_nodes_payload));
  // Keys may come in any order and extra keys are ignored. An empty display name stays an empty
  // string rather than becoming absent, while a null generatedTag reads as absent.
  auto read = read_nodes_payload(parse_ok(
      R"({"nodes":[{"path":"/a","posX":1,"posY":2,"displayName":"","tags":"t","extra":1},)"
      R"({"path":"/b","posX":-1.5,"posY":0,"generatedTag":null,"notes":"n"}],"projectId":4})"));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->project_id, 4);
  ASSERT_EQ(read->nodes.size(), 2u);
  EXPECT_EQ(read->nodes[0].path, "/a");
  EXPECT_EQ(read->nodes[0].display_name, std::optional<std::string>(""));
  EXPECT_EQ(read->nodes[0].tags, std::optional<std::string>("t"));
  EXPECT_EQ(read->nodes[0].pos_x, 1.0);
  EXPECT_FALSE(read->nodes[1].display_name.has_value());
  EXPECT_FALSE(read->nodes[1].generated_tag.has_value());
  EXPECT_EQ(read->nodes[1].notes, std::optional<std::string>("n"));
  EXPECT_EQ(read->nodes[1].pos_x, -1.5);
}

TEST(Payloads, ViewRequestCases) {
  // The sort and direction strings are not checked against a fixed set: "UP" and "left" are both
  // accepted as plain strings.
  expect_cases("TimelineRequest",
               {
                   {R"({"projectId":1,"rootNodeId":2,"sortBy":"created","direction":"UP"})", nullptr},
                   {R"([1,2,"modified","left"])", nullptr},
                   {R"({"projectId":1,"rootNodeId":2,"direction":"up"})", "missing required key \"sortBy\""},
                   {R"({"projectId":1,"rootNodeId":2.5,"sortBy":"x","direction":"up"})", "key \"rootNodeId\""},
               },
               status_of(read_timeline_request));
  expect_cases("TreeRequest",
               {
                   {R"({"projectId":1,"rootNodeId":2,"direction":"down"})", nullptr},
                   {R"({"projectId":1,"rootNodeId":2,"direction":7})", "key \"direction\": expected a string"},
                   {R"([1,2])", "expected TreeRequest as an object or an array of 3 elements"},
               },
               status_of(read_tree_request));
  // The positional order is project id, root node id, sort key, then direction.
  auto timeline = read_timeline_request(parse_ok(R"([1,2,"modified","left"])"));
  ASSERT_TRUE(timeline.ok());
  EXPECT_EQ(timeline->root_node_id, 2);
  EXPECT_EQ(timeline->sort_by, "modified");
  EXPECT_EQ(timeline->direction, "left");
}

}  // namespace
}  // namespace corvanta
