/*
 * Exercises generate_tree_view and clear_tree_view on the shared ViewFixture. Each test builds
 * files under the fixture's folder, stores a folder node, generates the tree view and checks node
 * positions, parent links, labels, and which earlier tagged rows are reported removed. Tests that
 * need non-UTF-8 names or unlistable folders skip themselves when the file system or the user does
 * not allow them.
 */
#include "db/views/generated_views.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/view_fixture.h"

namespace corvanta {
namespace {

using testing::expect_plain_view_link;
using testing::ids_of;
using testing::make_dir;
using testing::make_example_folder;
using testing::node_with_path;
using testing::write_file;

using TreeView = testing::ViewFixture;

// The folder node sits at (0,0) and the direction is down, so each level is 180 lower: A, B and C
// at y 180, B1 and B2 at y 360. The four leaves A, B1, B2 and C are spaced 220 apart, so their
// span of -330 to 330 is centred on the folder's x of 0. Folder B sits at the mean of its two
// children.
TEST_F(TreeView, TreeCentresFoldersOverLeavesAndLinksParentsToChildren) {
  make_example_folder(files);
  FileNode folder = add_node(files);

  auto view = generate_tree_view(db, project_id, folder.id, "down");
  ASSERT_TRUE(view.ok()) << view.error();
  EXPECT_EQ(view->tag, tree_tag());
  ASSERT_EQ(view->nodes.size(), 5u);
  const auto& nodes = view->nodes;
  const FileNode& a = node_with_path(nodes, files + "/A");
  const FileNode& b = node_with_path(nodes, files + "/B");
  const FileNode& b1 = node_with_path(nodes, files + "/B/B1");
  const FileNode& b2 = node_with_path(nodes, files + "/B/B2");
  const FileNode& c = node_with_path(nodes, files + "/C");

  for (const FileNode* level_one : {&a, &b, &c}) EXPECT_EQ(level_one->pos_y, 180.0);
  for (const FileNode* level_two : {&b1, &b2}) EXPECT_EQ(level_two->pos_y, 360.0);
  std::vector<double> leaf_xs = {a.pos_x, b1.pos_x, b2.pos_x, c.pos_x};
  std::sort(leaf_xs.begin(), leaf_xs.end());
  EXPECT_EQ(leaf_xs, (std::vector<double>{-330, -110, 110, 330}));
  EXPECT_EQ(std::abs(b1.pos_x - b2.pos_x), 220.0);
  EXPECT_EQ(b.pos_x, (b1.pos_x + b2.pos_x) / 2);
  EXPECT_EQ(b.file_type, "FOLDER");
  EXPECT_EQ(a.display_name, "A");

  // Pre-order: B's children follow B; each relationship leads to the node at its index.
  auto index_of = [&](const FileNode& n) { return &n - nodes.data(); };
  // Nodes come in pre-order, so B's two children fill the two slots right after B, in whatever
  // order the system lists them.
  EXPECT_EQ(std::min(index_of(b1), index_of(b2)), index_of(b) + 1);
  EXPECT_EQ(std::max(index_of(b1), index_of(b2)), index_of(b) + 2);
  ASSERT_EQ(view->relationships.size(), 5u);
  std::set<std::pair<int64_t, int64_t>> links;
  // relationships[i] targets nodes[i], so every view node has exactly one incoming link, from its
  // parent folder or from the root folder node.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(view->relationships[i].target_id, nodes[i].id);
    expect_plain_view_link(view->relationships[i], view->tag);
    links.insert({view->relationships[i].source_id, view->relationships[i].target_id});
  }
  EXPECT_EQ(links, (std::set<std::pair<int64_t, int64_t>>{
                       {folder.id, a.id}, {folder.id, b.id}, {b.id, b1.id}, {b.id, b2.id}, {folder.id, c.id}}));
}

// Direction is matched without regard to case. The folder card's corner is (35,70) and each level
// steps 180 along the chosen axis. Down gives B at y 250 and B1 at y 430, up gives -110 and -290,
// right gives x 215 and 395, and left gives -145 and -325. The other coordinate stays at the
// folder's.
TEST_F(TreeView, TreeGrowsInEachDirectionFromTheFolderCard) {
  make_dir(files + "/B");
  write_file(files + "/B/B1");
  FileNode folder = add_node(files, 35, 70);
  struct Case {
    const char* direction;
    double bx, by, b1x, b1y;  // top-left corners
  };
  const std::vector<Case> cases = {
      {"DoWn", 35, 250, 35, 430},
      {"UP", 35, -110, 35, -290},
      {"Right", 215, 70, 395, 70},
      {"lEfT", -145, 70, -325, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    auto view = generate_tree_view(db, project_id, folder.id, c.direction);
    ASSERT_TRUE(view.ok()) << view.error();
    ASSERT_EQ(view->nodes.size(), 2u);
    const FileNode& b = view->nodes[0];
    const FileNode& b1 = view->nodes[1];
    EXPECT_EQ(b.file_path, files + "/B");
    EXPECT_EQ(std::pair(b.pos_x, b.pos_y), std::pair(c.bx, c.by));
    EXPECT_EQ(std::pair(b1.pos_x, b1.pos_y), std::pair(c.b1x, c.b1y));
    ASSERT_EQ(view->relationships.size(), 2u);
    EXPECT_EQ(std::pair(view->relationships[0].source_id, view->relationships[0].target_id), std::pair(folder.id, b.id));
    EXPECT_EQ(std::pair(view->relationships[1].source_id, view->relationships[1].target_id), std::pair(b.id, b1.id));
  }
}

// Both folders carry the same path text, so each child must be linked to the node built for its
// own folder entry rather than to one found by path. The two children get different parents, and
// both of those parents link to the root folder.
TEST_F(TreeView, TreeKeepsFoldersApartWhoseNamesConvertToTheSameText) {
  // "\xff" and "\xfe" both convert to U+FFFD, so both folders get the same path text.
  if (mkdir((files + "/\xFF").c_str(), 0700) != 0 || mkdir((files + "/\xFE").c_str(), 0700) != 0) {
    GTEST_SKIP() << "file system refuses non-UTF-8 names";
  }
  write_file(files + "/\xFF/one");
  write_file(files + "/\xFE/two");
  FileNode folder = add_node(files);

  auto view = generate_tree_view(db, project_id, folder.id, "down");
  ASSERT_TRUE(view.ok()) << view.error();
  ASSERT_EQ(view->nodes.size(), 4u);
  const std::string odd = files + "/\xEF\xBF\xBD";
  const FileNode& one = node_with_path(view->nodes, odd + "/one");
  const FileNode& two = node_with_path(view->nodes, odd + "/two");

  // Gives 0 when no link targets the child, so a missing parent shows up as a failed comparison.
  auto parent_of = [&](int64_t child) {
    for (const auto& link : view->relationships) {
      if (link.target_id == child) return link.source_id;
    }
    return int64_t{0};
  };
  const int64_t parent_one = parent_of(one.id);
  const int64_t parent_two = parent_of(two.id);
  EXPECT_NE(parent_one, parent_two);
  for (int64_t parent : {parent_one, parent_two}) {
    auto node = std::find_if(view->nodes.begin(), view->nodes.end(), [&](const FileNode& n) { return n.id == parent; });
    ASSERT_NE(node, view->nodes.end());
    EXPECT_EQ(node->file_path, odd);
    EXPECT_EQ(parent_of(parent), folder.id);
  }
  EXPECT_EQ(view->relationships.size(), 4u);
}

// A folder that cannot be listed still becomes a FOLDER node, with its name plus " (unreadable)"
// as display name and no children. Permissions are restored before the assertions so the fixture
// can remove the folder even when a check fails.
TEST_F(TreeView, TreeLabelsAnUnreadableSubfolder) {
  make_dir(files + "/locked");
  write_file(files + "/locked/inside");
  chmod((files + "/locked").c_str(), 0);
  // A user who ignores permission bits can still list a mode-0 folder, so the test checks access
  // first and skips in that case.
  if (access((files + "/locked").c_str(), R_OK) == 0) {
    chmod((files + "/locked").c_str(), 0700);
    GTEST_SKIP() << "permissions do not stop this user from listing";
  }
  FileNode folder = add_node(files);
  auto view = generate_tree_view(db, project_id, folder.id, "down");
  chmod((files + "/locked").c_str(), 0700);
  ASSERT_TRUE(view.ok()) << view.error();
  ASSERT_EQ(view->nodes.size(), 1u);
  EXPECT_EQ(view->nodes[0].display_name, "locked (unreadable)");
  EXPECT_EQ(view->nodes[0].file_type, "FOLDER");
}

// Both an emptied folder and a deleted one give an empty view rather than an error. The response
// reports the earlier tree's node and link ids as removed, and no node with the tree tag is left.
TEST_F(TreeView, TreeOfAnEmptyOrDeletedFolderRemovesThePreviousTree) {
  for (bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "emptied");
    make_dir(files);
    write_file(files + "/a");
    FileNode folder = add_node(files);
    auto first = generate_tree_view(db, project_id, folder.id, "down");
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_EQ(first->nodes.size(), 1u);

    if (deleted) {
      std::filesystem::remove_all(files);
    } else {
      std::filesystem::remove(files + "/a");
    }
    auto second = generate_tree_view(db, project_id, folder.id, "down");
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_TRUE(second->nodes.empty());
    EXPECT_TRUE(second->relationships.empty());
    EXPECT_EQ(second->removed_node_ids, ids_of(first->nodes));
    EXPECT_EQ(second->removed_relationship_ids, ids_of(first->relationships));
    EXPECT_TRUE(node_ids_with_tag(tree_tag()).empty());
  }
}

// The previous tree is removed before the direction is checked, so the call fails yet leaves no
// tree rows behind.
TEST_F(TreeView, TreeWithABadDirectionFailsAfterRemovingThePreviousTree) {
  write_file(files + "/a");
  FileNode folder = add_node(files);
  ASSERT_TRUE(generate_tree_view(db, project_id, folder.id, "down").ok());
  ASSERT_EQ(node_ids_with_tag(tree_tag()).size(), 1u);

  auto view = generate_tree_view(db, project_id, folder.id, "sideways");
  ASSERT_FALSE(view.ok());
  EXPECT_EQ(view.error(), "Invalid direction for tree view");
  EXPECT_TRUE(node_ids_with_tag(tree_tag()).empty());
}

// A file node is refused for generation and its tagged rows stay in place. Clearing still works,
// by the tag built from the file's path; here that tag is set by hand on a second node.
TEST_F(TreeView, FileNodeCannotGenerateATreeButItsTreeCanBeCleared) {
  write_file(files + "/a.txt");
  FileNode file = add_node(files + "/a.txt");
  const std::string tag = "tree://" + std::to_string(project_id) + "::" + files + "/a.txt";
  FileNode tagged = add_node(files + "/a.txt", 0, 0, tag);

  auto view = generate_tree_view(db, project_id, file.id, "down");
  ASSERT_FALSE(view.ok());
  EXPECT_EQ(view.error(), "Tree view can only be generated from a folder");
  EXPECT_EQ(node_ids_with_tag(tag), std::vector<int64_t>{tagged.id});

  auto cleared = clear_tree_view(db, project_id, file.id);
  ASSERT_TRUE(cleared.ok()) << cleared.error();
  EXPECT_EQ(cleared->removed_node_ids, std::vector<int64_t>{tagged.id});
  EXPECT_TRUE(node_ids_with_tag(tag).empty());
}

}  // namespace
}  // namespace corvanta
