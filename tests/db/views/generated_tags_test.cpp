/*
 * Tests clear_generated_tag and the root-node checks shared by the timeline and tree operations,
 * using ViewFixture's database and files folder. The first test builds nodes that carry the target
 * tag, a different tag, no tag, or the target tag in another project, plus links between them. It
 * then checks that only the tagged nodes and links of this project are removed and reported. The
 * second test runs each generate and clear operation with a missing id and with a folder node from
 * another project, and expects the same two errors from all four.
 */
#include "db/views/generated_views.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/view_fixture.h"

namespace corvanta {
namespace {

using testing::ids_of;
using testing::sorted;
using testing::write_file;

using GeneratedTags = testing::ViewFixture;

TEST_F(GeneratedTags, ClearingATagRemovesOnlyThatTagInThatProject) {
  const std::string tag = "tree://1::/somewhere";
  write_file(files + "/a");
  auto other_project = insert_project(db, "Other", std::nullopt);
  ASSERT_TRUE(other_project.ok());

  // All five nodes point at the same file; they differ only in tag and project.
  FileNode first = add_node(files + "/a", 0, 0, tag);
  FileNode second = add_node(files + "/a", 0, 0, tag);
  FileNode other_tag = add_node(files + "/a", 0, 0, std::string("tree://1::/elsewhere"));
  FileNode untagged = add_node(files + "/a");
  FileNode foreign = add_node(files + "/a", 0, 0, tag, other_project->id);
  Relationship tagged_link = add_relationship(first.id, second.id, tag);
  // This link joins two nodes that lack the target tag, so clearing must leave it in place.
  Relationship kept_link = add_relationship(other_tag.id, untagged.id, std::string("tree://1::/elsewhere"));

  auto cleared = clear_generated_tag(db, project_id, tag);
  ASSERT_TRUE(cleared.ok()) << cleared.error();
  EXPECT_EQ(cleared->tag, tag);
  // The order of removed ids is not fixed, so both sides are sorted before comparing.
  EXPECT_EQ(sorted(cleared->removed_node_ids), sorted({first.id, second.id}));
  EXPECT_EQ(cleared->removed_relationship_ids, std::vector<int64_t>{tagged_link.id});

  EXPECT_TRUE(node_ids_with_tag(tag).empty());
  EXPECT_EQ(node_ids_with_tag("tree://1::/elsewhere"), std::vector<int64_t>{other_tag.id});
  // The node in the other project keeps the same tag, which shows that clearing is limited to one
  // project.
  EXPECT_EQ(node_ids_with_tag(tag, other_project->id), std::vector<int64_t>{foreign.id});
  EXPECT_EQ(ids_of(all_relationships()), std::vector<int64_t>{kept_link.id});
  (void)untagged;
}

TEST_F(GeneratedTags, BothViewsCheckTheirFolderNode) {
  auto other_project = insert_project(db, "Other", std::nullopt);
  ASSERT_TRUE(other_project.ok());
  FileNode foreign = add_node(files, 0, 0, std::nullopt, other_project->id);

  using Operation = std::function<std::string(int64_t root_id)>;
  // Turns each operation's result into "ok" or its error text, so that four differently typed
  // results can be compared as strings.
  auto error_of = [](const auto& result) { return result.ok() ? std::string("ok") : result.error(); };
  const std::vector<std::pair<const char*, Operation>> operations = {
      {"generate timeline", [&](int64_t id) { return error_of(generate_timeline_view(db, project_id, id, "modified", "right")); }},
      {"clear timeline", [&](int64_t id) { return error_of(clear_timeline_view(db, project_id, id)); }},
      {"generate tree", [&](int64_t id) { return error_of(generate_tree_view(db, project_id, id, "down")); }},
      {"clear tree", [&](int64_t id) { return error_of(clear_tree_view(db, project_id, id)); }},
  };
  for (const auto& [name, run] : operations) {
    // The test assumes that no node exists at foreign.id + 1000, so every operation reports the
    // root as missing.
    EXPECT_EQ(run(foreign.id + 1000), "Root node not found") << name;
    // The node exists but belongs to the other project, so every operation refuses it.
    EXPECT_EQ(run(foreign.id), "Folder does not belong to this project") << name;
  }
}

}  // namespace
}  // namespace corvanta
