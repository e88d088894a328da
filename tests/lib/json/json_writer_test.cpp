/*
 * Checks that to_json_text writes each record type as compact JSON with fixed key order and
 * camelCase keys. Unset optional fields come out as null, and doubles such as 1.0 keep their
 * decimal point. The records covered are Project, FileNode, Relationship, TreeResponse and
 * TimelineClearResult, plus vectors of records and a bare optional string. Whole-string
 * comparisons pin the key order, and find() probes single fields once optionals are set.
 */
#include "lib/json/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace corvanta {
namespace {

TEST(JsonWriterRecords, ProjectWritesEveryKeyInOrder) {
  Project project;
  project.id = 7;
  // The name holds double quotes, so the expected text shows them escaped as \".
  project.name = "Case \"A\"";
  project.created_at = 1000;
  project.updated_at = 2000;
  // A whole-number double is expected as 1.0, never 1, and pan becomes a nested object with x and
  // y.
  project.zoom = 1.0;
  project.pan = {10.0, -4.5};
  project.grid_visible = false;
  // The unset description and notes still take their places, as null, between name and createdAt.
  EXPECT_EQ(to_json_text(project),
            R"({"id":7,"name":"Case \"A\"","description":null,"notes":null,"createdAt":1000,"updatedAt":2000,)"
            R"("zoom":1.0,"pan":{"x":10.0,"y":-4.5},"gridVisible":false})");
  project.description = "d";
  // An empty string is not treated as unset: notes is written as "" rather than null.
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
  // displayName leads the key list although it is unset, and posX, posY and rotation default to
  // 0.0.
  EXPECT_EQ(to_json_text(node),
            R"({"id":1,"projectId":2,"displayName":null,"fileName":"a.pdf","filePath":"/tmp/a.pdf",)"
            R"("fileType":null,"fileSize":0,"modifiedAt":null,"parentFolder":null,"bookmark":null,"notes":null,)"
            R"("tags":null,"generatedTag":null,"posX":0.0,"posY":0.0,"rotation":0.0,"createdAt":5,"updatedAt":5,)"
            R"("missing":false})");
  // Bookmark bytes become an array of numbers, and 255 stays unsigned rather than turning into -1.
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
  // The generated tag passes through with its "://" and "::" unchanged, and the unset timestamps
  // are written as 0.
  EXPECT_EQ(to_json_text(relationship),
            R"({"id":3,"projectId":1,"sourceId":4,"targetId":5,"type":"Draft of","bidirectional":true,)"
            R"("controlX":0.5,"controlY":0.0,"startDx":0.0,"startDy":0.0,"endDx":0.0,"endDy":0.0,)"
            R"("generatedTag":"tree://1::/x","createdAt":0,"updatedAt":0})");

  TreeResponse response;
  response.tag = "timeline://1::/x";
  response.removed_node_ids = {9, 10};
  // Empty vectors such as nodes and relationships are written as [].
  EXPECT_EQ(to_json_text(response),
            R"({"nodes":[],"relationships":[],"tag":"timeline://1::/x","removedNodeIds":[9,10],)"
            R"("removedRelationshipIds":[]})");

  // The aggregate's fields go in the order tag, removed node ids, removed relationship ids, as the
  // expected text shows.
  TimelineClearResult cleared{"tree://2::/y", {}, {4}};
  EXPECT_EQ(to_json_text(cleared), R"({"tag":"tree://2::/y","removedNodeIds":[],"removedRelationshipIds":[4]})");
}

TEST(JsonWriterRecords, ListsAndOptionalAnswers) {
  std::vector<Project> none;
  EXPECT_EQ(to_json_text(none), "[]");
  std::vector<TimelineClearResult> two{{"a", {}, {}}, {"b", {1}, {}}};
  EXPECT_EQ(to_json_text(two),
            R"([{"tag":"a","removedNodeIds":[],"removedRelationshipIds":[]},)"
            R"({"tag":"b","removedNodeIds":[1],"removedRelationshipIds":[]}])");
  // An empty optional is the bare word null, and an engaged one is written as a quoted string.
  EXPECT_EQ(to_json_text(std::optional<std::string>{}), "null");
  EXPECT_EQ(to_json_text(std::optional<std::string>{"v"}), "\"v\"");
}

}  // namespace
}  // namespace corvanta
