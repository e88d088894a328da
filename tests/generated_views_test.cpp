/*
 * Tests the generated views. generate_timeline_view and generate_tree_view build tagged nodes and
 * relationships from a folder node's directory, and clear_timeline_view, clear_tree_view and
 * clear_generated_tag remove them by tag. A fixture gives each test a fresh data home, connection,
 * project and files folder, with helpers that insert nodes and links and read them back by tag.
 * The last section splits each view into a walk step that reads the disk and a store step that
 * writes. It checks what happens when another connection locks the database or changes the folder
 * node between the two steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "db/views/generated_views.h"
#include "db/store/nodes.h"
#include "db/store/projects.h"
#include "db/store/relationships.h"
#include "stored_records.h"
#include "test_support.h"

namespace corvanta {
namespace {

using testing::DataHome;
using testing::make_dir;
using testing::set_mtime_ms;
using testing::write_file;

class GeneratedViewsTest : public ::testing::Test {
 protected:
  // Creates the files folder and one project, whose id every helper uses unless it is given
  // another.
  void SetUp() override {
    make_dir(files);
    auto project = insert_project(db, "Case", std::nullopt);
    ASSERT_TRUE(project.ok()) << project.error();
    project_id = project->id;
  }

  // Inserts one node per call through insert_nodes, so the stored row holds whatever the store
  // reads from the path; an in_project of 0 means the fixture's project. On failure it records a
  // test failure and returns a default FileNode, so later checks fail instead of crashing.
  FileNode add_node(const std::string& path, double x = 0, double y = 0, OptText tag = std::nullopt,
                    int64_t in_project = 0) {
    NewNodePayload payload;
    payload.path = path;
    payload.pos_x = x;
    payload.pos_y = y;
    payload.generated_tag = std::move(tag);
    auto nodes = insert_nodes(db, in_project ? in_project : project_id, {payload});
    EXPECT_TRUE(nodes.ok()) << nodes.error();
    return nodes.ok() && !nodes->empty() ? nodes->front() : FileNode{};
  }

  // Links added here have the type "Response to", unlike the empty type that
  // expect_plain_view_link requires of generated links.
  Relationship add_relationship(int64_t source, int64_t target, OptText tag = std::nullopt) {
    NewRelationship link;
    link.project_id = project_id;
    link.source_id = source;
    link.target_id = target;
    link.type = "Response to";
    link.generated_tag = std::move(tag);
    auto stored = insert_relationship(db, link);
    EXPECT_TRUE(stored.ok()) << stored.error();
    return stored.ok() ? *stored : Relationship{};
  }

  // Lists every node of the project, keeps those whose generated_tag equals tag, and sorts their
  // ids so they compare directly with ids_of and sorted lists.
  std::vector<int64_t> node_ids_with_tag(const std::string& tag, int64_t in_project = 0) {
    auto nodes = list_nodes(db, in_project ? in_project : project_id);
    EXPECT_TRUE(nodes.ok()) << nodes.error();
    std::vector<int64_t> ids;
    if (nodes.ok()) {
      for (const auto& node : *nodes) {
        if (node.generated_tag == tag) ids.push_back(node.id);
      }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  std::vector<Relationship> all_relationships() {
    auto list = list_relationships(db, project_id);
    EXPECT_TRUE(list.ok()) << list.error();
    return list.ok() ? *list : std::vector<Relationship>{};
  }

  std::string timeline_tag() const { return "timeline://" + std::to_string(project_id) + "::" + files; }
  std::string tree_tag() const { return "tree://" + std::to_string(project_id) + "::" + files; }

  // Member order matters: members are built in declaration order, so home must exist before db
  // connects into it and before files is derived from its directory.
  DataHome home;
  Connection db{home.connect_or_die()};
  std::string files = home.dir() / "files";
  int64_t project_id = 0;
};

// Takes its argument by value, so callers can pass a braced list or a temporary and get a sorted
// copy back.
std::vector<int64_t> sorted(std::vector<int64_t> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Sorted, because the views and the store need not return ids in the same order.
std::vector<int64_t> ids_of(const std::vector<FileNode>& nodes) {
  std::vector<int64_t> ids;
  for (const auto& node : nodes) ids.push_back(node.id);
  return sorted(ids);
}

std::vector<int64_t> ids_of(const std::vector<Relationship>& relationships) {
  std::vector<int64_t> ids;
  for (const auto& relationship : relationships) ids.push_back(relationship.id);
  return sorted(ids);
}

// Throws instead of asserting so that it can return a reference; a missing path ends the test with
// a message naming that path.
const FileNode& node_with_path(const std::vector<FileNode>& nodes, const std::string& path) {
  auto found = std::find_if(nodes.begin(), nodes.end(), [&](const FileNode& n) { return n.file_path == path; });
  if (found == nodes.end()) throw std::runtime_error("no node for " + path);
  return *found;
}

// A generated link has an empty type, is one-way, carries the view's tag, and has every control
// point and end offset at zero.
void expect_plain_view_link(const Relationship& link, const std::string& tag) {
  EXPECT_EQ(link.type, "");
  EXPECT_FALSE(link.bidirectional);
  EXPECT_EQ(link.generated_tag, tag);
  for (double value : {link.control_x, link.control_y, link.start_dx, link.start_dy, link.end_dx, link.end_dy}) {
    EXPECT_EQ(value, 0.0);
  }
}

// --- clearing by tag ---

TEST_F(GeneratedViewsTest, ClearingATagRemovesOnlyThatTagInThatProject) {
  // The tag text is a fixed literal, not built from the fixture's project id. Of the five nodes,
  // only first and second match both the tag and the project. The node with the same tag in the
  // other project stays, as do the other-tag link and its nodes.
  const std::string tag = "tree://1::/somewhere";
  write_file(files + "/a");
  auto other_project = insert_project(db, "Other", std::nullopt);
  ASSERT_TRUE(other_project.ok());

  FileNode first = add_node(files + "/a", 0, 0, tag);
  FileNode second = add_node(files + "/a", 0, 0, tag);
  FileNode other_tag = add_node(files + "/a", 0, 0, std::string("tree://1::/elsewhere"));
  FileNode untagged = add_node(files + "/a");
  FileNode foreign = add_node(files + "/a", 0, 0, tag, other_project->id);
  Relationship tagged_link = add_relationship(first.id, second.id, tag);
  Relationship kept_link = add_relationship(other_tag.id, untagged.id, std::string("tree://1::/elsewhere"));

  auto cleared = clear_generated_tag(db, project_id, tag);
  ASSERT_TRUE(cleared.ok()) << cleared.error();
  EXPECT_EQ(cleared->tag, tag);
  EXPECT_EQ(sorted(cleared->removed_node_ids), sorted({first.id, second.id}));
  EXPECT_EQ(cleared->removed_relationship_ids, std::vector<int64_t>{tagged_link.id});

  EXPECT_TRUE(node_ids_with_tag(tag).empty());
  EXPECT_EQ(node_ids_with_tag("tree://1::/elsewhere"), std::vector<int64_t>{other_tag.id});
  EXPECT_EQ(node_ids_with_tag(tag, other_project->id), std::vector<int64_t>{foreign.id});
  EXPECT_EQ(ids_of(all_relationships()), std::vector<int64_t>{kept_link.id});
  (void)untagged;
}

// Each of the four operations checks its root id the same way. An id with no node gives "Root node
// not found", and a node that belongs to another project gives "Folder does not belong to this
// project".
TEST_F(GeneratedViewsTest, BothViewsCheckTheirFolderNode) {
  auto other_project = insert_project(db, "Other", std::nullopt);
  ASSERT_TRUE(other_project.ok());
  FileNode foreign = add_node(files, 0, 0, std::nullopt, other_project->id);

  using Operation = std::function<std::string(int64_t root_id)>;
  // Turns any result into its error text, or into "ok", so every operation's outcome compares as a
  // string whatever its result type.
  auto error_of = [](const auto& result) { return result.ok() ? std::string("ok") : result.error(); };
  const std::vector<std::pair<const char*, Operation>> operations = {
      {"generate timeline", [&](int64_t id) { return error_of(generate_timeline_view(db, project_id, id, "modified", "right")); }},
      {"clear timeline", [&](int64_t id) { return error_of(clear_timeline_view(db, project_id, id)); }},
      {"generate tree", [&](int64_t id) { return error_of(generate_tree_view(db, project_id, id, "down")); }},
      {"clear tree", [&](int64_t id) { return error_of(clear_tree_view(db, project_id, id)); }},
  };
  for (const auto& [name, run] : operations) {
    // foreign.id + 1000 is taken to be an id that no node has in this fresh database.
    EXPECT_EQ(run(foreign.id + 1000), "Root node not found") << name;
    EXPECT_EQ(run(foreign.id), "Folder does not belong to this project") << name;
  }
}

// --- timeline ---

TEST_F(GeneratedViewsTest, TimelineOrdersByModificationAndChainsFromTheFolder) {
  // Modification times of 1000, 3000 and 2000 ms put the expected order at a, c, b.
  for (auto [name, ms] : {std::pair{"a", 1000}, {"b", 3000}, {"c", 2000}}) {
    write_file(files + "/" + name);
    set_mtime_ms(files + "/" + name, ms);
  }
  FileNode folder = add_node(files);

  auto view = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_TRUE(view.ok()) << view.error();
  EXPECT_EQ(view->tag, timeline_tag());
  EXPECT_TRUE(view->removed_node_ids.empty());
  ASSERT_EQ(view->nodes.size(), 3u);
  const std::vector<std::string> order = {files + "/a", files + "/c", files + "/b"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(view->nodes[i].file_path, order[i]);
    // With the folder at x 0, timeline nodes step 240 along x, so the first sits at 240 and the
    // third at 720; y stays at the folder's 0.
    EXPECT_EQ(view->nodes[i].pos_x, 240.0 * static_cast<double>(i + 1));
    EXPECT_EQ(view->nodes[i].pos_y, 0.0);
    EXPECT_EQ(view->nodes[i].generated_tag, view->tag);
  }
  ASSERT_EQ(view->relationships.size(), 3u);
  // The links form a chain, from the folder to the oldest file and then from each file to the
  // next, rather than a fan out of the folder.
  const std::vector<std::pair<int64_t, int64_t>> chain = {
      {folder.id, view->nodes[0].id}, {view->nodes[0].id, view->nodes[1].id}, {view->nodes[1].id, view->nodes[2].id}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(view->relationships[i].source_id, chain[i].first);
    EXPECT_EQ(view->relationships[i].target_id, chain[i].second);
    expect_plain_view_link(view->relationships[i], view->tag);
  }
}

// With the folder corner at (35,70), each direction moves the node 240 along one axis. Right gives
// x 275, down gives y 310, left gives x -205, and up gives y 70 - 240 = -170. Case is ignored.
TEST_F(GeneratedViewsTest, TimelineGrowsInEachDirectionFromTheFolderCorner) {
  write_file(files + "/only");
  FileNode folder = add_node(files, 35, 70);
  struct Case {
    const char* direction;
    double x;
    double y;
  };
  for (const Case& c : {Case{"right", 275, 70}, Case{"DOWN", 35, 310}, Case{"Left", -205, 70}, Case{"uP", 35, -170}}) {
    auto view = generate_timeline_view(db, project_id, folder.id, "created", c.direction);
    ASSERT_TRUE(view.ok()) << c.direction << ": " << view.error();
    ASSERT_EQ(view->nodes.size(), 1u);
    EXPECT_EQ(view->nodes[0].pos_x, c.x) << c.direction;
    EXPECT_EQ(view->nodes[0].pos_y, c.y) << c.direction;
  }
}

// Sorting is by time across all depths. sub/inner at 500 ms comes before top at 1000, and top
// comes before its own folder sub at 2000. The dot-named file and the link are left out even
// though they were given the smallest times.
TEST_F(GeneratedViewsTest, TimelineSortsAcrossDepthsWithHiddenNamesAndLinksLeftOut) {
  make_dir(files + "/sub");
  write_file(files + "/sub/inner");
  write_file(files + "/top");
  write_file(files + "/.hidden");
  std::filesystem::create_symlink(files + "/top", files + "/link");
  set_mtime_ms(files + "/sub/inner", 500);
  set_mtime_ms(files + "/top", 1000);
  set_mtime_ms(files + "/sub", 2000);
  set_mtime_ms(files + "/.hidden", 10);
  set_mtime_ms(files + "/link", 20);
  FileNode folder = add_node(files);

  auto view = generate_timeline_view(db, project_id, folder.id, "modified", "down");
  ASSERT_TRUE(view.ok()) << view.error();
  std::vector<std::string> paths;
  for (const auto& node : view->nodes) paths.push_back(node.file_path);
  EXPECT_EQ(paths, (std::vector<std::string>{files + "/sub/inner", files + "/top", files + "/sub"}));
  EXPECT_EQ(view->nodes[2].file_type, "FOLDER");
}

// When nothing visible is found, the empty view is returned without the direction being rejected,
// so "sideways" still succeeds. Dot files, and everything inside a dot folder, count as nothing.
TEST_F(GeneratedViewsTest, TimelineOfAnEmptyFolderIgnoresTheDirection) {
  FileNode folder = add_node(files);
  for (bool with_dot_files : {false, true}) {
    if (with_dot_files) {
      write_file(files + "/.one");
      make_dir(files + "/.two");
      write_file(files + "/.two/visible-inside");
    }
    auto view = generate_timeline_view(db, project_id, folder.id, "modified", "sideways");
    ASSERT_TRUE(view.ok()) << view.error();
    EXPECT_TRUE(view->nodes.empty());
    EXPECT_TRUE(view->relationships.empty());
    EXPECT_EQ(view->tag, timeline_tag());
  }
}

// Unlike the tree view, which returns an empty view for a deleted folder, the timeline reports the
// missing path as an error.
TEST_F(GeneratedViewsTest, TimelineOfADeletedFolderFails) {
  FileNode folder = add_node(files);
  std::filesystem::remove(files);
  auto view = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_FALSE(view.ok());
  EXPECT_EQ(view.error(), "Folder path does not exist");
}

// The old timeline and its links are removed before the direction is rejected, so the failed call
// still leaves none of them behind.
TEST_F(GeneratedViewsTest, TimelineWithABadDirectionFailsAfterRemovingThePreviousOne) {
  write_file(files + "/a");
  FileNode folder = add_node(files);
  ASSERT_TRUE(generate_timeline_view(db, project_id, folder.id, "modified", "right").ok());
  ASSERT_EQ(node_ids_with_tag(timeline_tag()).size(), 1u);

  auto view = generate_timeline_view(db, project_id, folder.id, "modified", "diagonal");
  ASSERT_FALSE(view.ok());
  EXPECT_EQ(view.error(), "Invalid direction for timeline view");
  EXPECT_TRUE(node_ids_with_tag(timeline_tag()).empty());
  EXPECT_TRUE(all_relationships().empty());
}

// Generating again reports the first run's node and link ids as removed and leaves only the second
// run's rows with the tag.
TEST_F(GeneratedViewsTest, TimelineGeneratedAgainReplacesTheFirstSet) {
  write_file(files + "/a");
  write_file(files + "/b");
  FileNode folder = add_node(files);
  auto first = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_TRUE(first.ok()) << first.error();

  auto second = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(sorted(second->removed_node_ids), ids_of(first->nodes));
  EXPECT_EQ(sorted(second->removed_relationship_ids), ids_of(first->relationships));
  EXPECT_EQ(node_ids_with_tag(timeline_tag()), ids_of(second->nodes));
  EXPECT_EQ(ids_of(all_relationships()), ids_of(second->relationships));
}

// A file node cannot generate a timeline, and its tagged rows survive the refusal. Clearing by the
// tag built from the file's own path still removes them and reports that tag.
TEST_F(GeneratedViewsTest, FileNodeCannotGenerateButItsTimelineCanBeCleared) {
  write_file(files + "/a.txt");
  FileNode file = add_node(files + "/a.txt");
  const std::string tag = "timeline://" + std::to_string(project_id) + "::" + files + "/a.txt";
  FileNode tagged = add_node(files + "/a.txt", 0, 0, tag);

  auto view = generate_timeline_view(db, project_id, file.id, "modified", "right");
  ASSERT_FALSE(view.ok());
  EXPECT_EQ(view.error(), "Timeline view can only be generated from a folder");
  EXPECT_EQ(node_ids_with_tag(tag), std::vector<int64_t>{tagged.id});

  auto cleared = clear_timeline_view(db, project_id, file.id);
  ASSERT_TRUE(cleared.ok()) << cleared.error();
  EXPECT_EQ(cleared->tag, tag);
  EXPECT_EQ(cleared->removed_node_ids, std::vector<int64_t>{tagged.id});
  EXPECT_TRUE(node_ids_with_tag(tag).empty());
}

// The user's link into a timeline node is deleted along with that node, yet
// removed_relationship_ids lists only the view's own links. Afterwards no relationship of any kind
// remains.
TEST_F(GeneratedViewsTest, ClearingATimelineDropsUserLinksWithoutListingThem) {
  write_file(files + "/a");
  write_file(files + "/b");
  FileNode folder = add_node(files);
  FileNode user_node = add_node(files + "/a", 500, 500);
  auto view = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_TRUE(view.ok()) << view.error();
  add_relationship(user_node.id, view->nodes[0].id);

  auto cleared = clear_timeline_view(db, project_id, folder.id);
  ASSERT_TRUE(cleared.ok()) << cleared.error();
  EXPECT_EQ(sorted(cleared->removed_node_ids), ids_of(view->nodes));
  EXPECT_EQ(sorted(cleared->removed_relationship_ids), ids_of(view->relationships));
  EXPECT_TRUE(all_relationships().empty());
  EXPECT_EQ(node_ids_with_tag(timeline_tag()), std::vector<int64_t>{});
}

// --- tree ---

// files: A (file), B (folder with B1, B2), C (file); listing order is the system's.
void make_example_folder(const std::string& files) {
  write_file(files + "/A");
  make_dir(files + "/B");
  write_file(files + "/B/B1");
  write_file(files + "/B/B2");
  write_file(files + "/C");
}

// The folder node is at (0,0), going down. Levels are 180 apart (y 180 and 360), and the four
// leaves sit 220 apart from -330 to 330 around the folder's x. B takes the midpoint of B1 and B2.
TEST_F(GeneratedViewsTest, TreeCentresFoldersOverLeavesAndLinksParentsToChildren) {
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
  // Pre-order puts B's two children in the two slots directly after B, in either order.
  EXPECT_EQ(std::min(index_of(b1), index_of(b2)), index_of(b) + 1);
  EXPECT_EQ(std::max(index_of(b1), index_of(b2)), index_of(b) + 2);
  ASSERT_EQ(view->relationships.size(), 5u);
  std::set<std::pair<int64_t, int64_t>> links;
  // Each relationship at index i targets the node at index i, so each view node has a single
  // incoming link from its parent.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(view->relationships[i].target_id, nodes[i].id);
    expect_plain_view_link(view->relationships[i], view->tag);
    links.insert({view->relationships[i].source_id, view->relationships[i].target_id});
  }
  EXPECT_EQ(links, (std::set<std::pair<int64_t, int64_t>>{
                       {folder.id, a.id}, {folder.id, b.id}, {b.id, b1.id}, {b.id, b2.id}, {folder.id, c.id}}));
}

// Case is ignored in the direction. From the corner (35,70), B is one step of 180 and B1 two steps
// along the chosen axis: down 250 and 430, up -110 and -290, right 215 and 395, left -145 and
// -325.
TEST_F(GeneratedViewsTest, TreeGrowsInEachDirectionFromTheFolderCard) {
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

// Both folders convert to the same path text, so each child must link to the node made for its own
// folder entry. The two parents differ, and both hang from the root folder.
TEST_F(GeneratedViewsTest, TreeKeepsFoldersApartWhoseNamesConvertToTheSameText) {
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

  // Gives 0 for a child that no link targets, so the inequality and lookups below fail visibly.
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

// An unlistable folder still becomes a FOLDER node, named with " (unreadable)" and with no
// children. Permissions are restored before the assertions so the folder can be removed
// afterwards.
TEST_F(GeneratedViewsTest, TreeLabelsAnUnreadableSubfolder) {
  make_dir(files + "/locked");
  write_file(files + "/locked/inside");
  chmod((files + "/locked").c_str(), 0);
  // Some users can list a mode-0 folder anyway; the test detects that and skips.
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

// For both an emptied and a deleted folder, the tree call succeeds with an empty view and reports
// the first tree's node and link ids as removed.
TEST_F(GeneratedViewsTest, TreeOfAnEmptyOrDeletedFolderRemovesThePreviousTree) {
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

// Removal of the old tree happens before the direction is validated, so the failed call leaves no
// tree-tagged node.
TEST_F(GeneratedViewsTest, TreeWithABadDirectionFailsAfterRemovingThePreviousTree) {
  write_file(files + "/a");
  FileNode folder = add_node(files);
  ASSERT_TRUE(generate_tree_view(db, project_id, folder.id, "down").ok());
  ASSERT_EQ(node_ids_with_tag(tree_tag()).size(), 1u);

  auto view = generate_tree_view(db, project_id, folder.id, "sideways");
  ASSERT_FALSE(view.ok());
  EXPECT_EQ(view.error(), "Invalid direction for tree view");
  EXPECT_TRUE(node_ids_with_tag(tree_tag()).empty());
}

// A file node is refused and its tagged node is untouched, but clear_tree_view still removes the
// node carrying the file path's tree tag.
TEST_F(GeneratedViewsTest, FileNodeCannotGenerateATreeButItsTreeCanBeCleared) {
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

// The tree and the timeline of one folder use different tag schemes. Generating the timeline
// removes nothing of the tree, and clearing the tree leaves the timeline's nodes and links intact.
TEST_F(GeneratedViewsTest, TreeAndTimelineOfOneFolderAreIndependent) {
  write_file(files + "/a");
  FileNode folder = add_node(files);
  auto tree = generate_tree_view(db, project_id, folder.id, "down");
  auto timeline = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_TRUE(tree.ok() && timeline.ok());
  EXPECT_TRUE(timeline->removed_node_ids.empty());

  auto cleared = clear_tree_view(db, project_id, folder.id);
  ASSERT_TRUE(cleared.ok()) << cleared.error();
  EXPECT_EQ(cleared->tag, tree_tag());
  EXPECT_EQ(sorted(cleared->removed_node_ids), ids_of(tree->nodes));
  EXPECT_EQ(node_ids_with_tag(timeline_tag()), ids_of(timeline->nodes));
  EXPECT_EQ(ids_of(all_relationships()), ids_of(timeline->relationships));
}

// --- the walk step and the store step ---

// Each kind's walk step, answering its store step to run afterwards.
using StoreStep = std::function<Result<TreeResponse>()>;
// Pairs a view kind with a function that runs its walk step and hands back the store step, so a
// test can act between reading the disk and writing the rows.
struct ViewSteps {
  const char* kind;
  std::function<Result<StoreStep>(Connection& db, int64_t project, int64_t root)> walk;

  // Both steps at once, for a test that does not look between them.
  Result<TreeResponse> generate(Connection& db, int64_t project, int64_t root) const {
    // A failed walk returns before any write; otherwise the store step runs at once.
    auto store = walk(db, project, root);
    if (!store.ok()) return fail(store.error());
    return (*store)();
  }
};

// The tree walks with direction down, and the timeline by modification time, also down. Each store
// step holds the connection by reference and owns the walk's result, so it must run while that
// connection still exists.
const std::vector<ViewSteps> kViewSteps = {
    {"tree",
     [](Connection& db, int64_t project, int64_t root) -> Result<StoreStep> {
       auto walk = walk_tree_view(db, project, root, "down");
       if (!walk.ok()) return fail(walk.error());
       return StoreStep([&db, walk = std::move(walk).value()] { return store_tree_view(db, walk); });
     }},
    {"timeline",
     [](Connection& db, int64_t project, int64_t root) -> Result<StoreStep> {
       auto walk = walk_timeline_view(db, project, root, "modified", "down");
       if (!walk.ok()) return fail(walk.error());
       return StoreStep([&db, walk = std::move(walk).value()] { return store_timeline_view(db, walk); });
     }},
};

// The walk steps only read, so they succeed while another connection holds a write transaction,
// and each store step then fails with "database is locked". After the other connection commits,
// the same saved store steps run again and write all five nodes and links.
TEST_F(GeneratedViewsTest, WalkStepsReadTheFolderWhileAnotherConnectionHoldsTheWriteLock) {
  make_example_folder(files);
  FileNode folder = add_node(files);
  sqlite3_busy_timeout(db.raw(), 0);  // a write of ours now fails at once instead of waiting
  Connection other = home.connect_or_die();
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so no other connection can write until
  // COMMIT.
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE; UPDATE projects SET name = 'held';"));

  std::vector<StoreStep> stores;
  for (const ViewSteps& steps : kViewSteps) {
    SCOPED_TRACE(steps.kind);
    auto store = steps.walk(db, project_id, folder.id);
    ASSERT_TRUE(store.ok()) << store.error();
    // The lock is real: the store step cannot write while the other connection holds it.
    auto blocked = (*store)();
    ASSERT_FALSE(blocked.ok());
    EXPECT_NE(blocked.error().find("database is locked"), std::string::npos) << blocked.error();
    stores.push_back(std::move(*store));
  }
  ASSERT_TRUE(other.exec("COMMIT"));
  for (size_t i = 0; i < stores.size(); ++i) {
    SCOPED_TRACE(kViewSteps[i].kind);
    auto view = stores[i]();
    ASSERT_TRUE(view.ok()) << view.error();
    EXPECT_EQ(view->nodes.size(), 5u);
    EXPECT_EQ(view->relationships.size(), 5u);
  }
}

// The store step reloads the folder node when it writes, instead of using what the walk saw. After
// the other connection moves the folder to (1000,2000), the single child lands 180 below it in the
// tree (2180) and 240 below in the timeline (2240), at x 1000. After the folder is deleted, the
// store fails with "Root node not found" and the moved run's tagged nodes stay.
TEST_F(GeneratedViewsTest, StoreStepUsesTheFolderNodeAsItIsWhenItWrites) {
  write_file(files + "/only");
  FileNode folder = add_node(files);
  Connection other = home.connect_or_die();
  for (const ViewSteps& steps : kViewSteps) {
    SCOPED_TRACE(steps.kind);
    auto first = steps.generate(db, project_id, folder.id);
    ASSERT_TRUE(first.ok()) << first.error();

    // Moved between the walk and the store: the view grows from the new place.
    auto store = steps.walk(db, project_id, folder.id);
    ASSERT_TRUE(store.ok()) << store.error();
    ASSERT_TRUE(update_node_position(other, folder.id, 1000, 2000));
    auto moved = (*store)();
    ASSERT_TRUE(moved.ok()) << moved.error();
    ASSERT_EQ(moved->nodes.size(), 1u);
    EXPECT_EQ(moved->nodes[0].pos_y, std::string(steps.kind) == "tree" ? 2180.0 : 2240.0);
    EXPECT_EQ(moved->nodes[0].pos_x, 1000.0);

    // Deleted between the walk and the store: nothing is removed or added.
    const std::string tag = std::string(steps.kind) + "://" + std::to_string(project_id) + "::" + files;
    store = steps.walk(db, project_id, folder.id);
    ASSERT_TRUE(store.ok()) << store.error();
    ASSERT_TRUE(delete_node(other, folder.id));
    auto gone = (*store)();
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error(), "Root node not found");
    EXPECT_EQ(node_ids_with_tag(tag), ids_of(moved->nodes));
    // A new folder node stands in for the deleted one for the next view kind; the tag depends on
    // the path, not the node id.
    folder = add_node(files);
  }
}

// Every view node must carry the name, type, size, modification time and parent folder that a
// fresh insert of its path reads from disk, including the converted, unreadable paths of non-UTF-8
// names. The "elsewhere" tag keeps these extra inserts apart from the view's tag.
TEST_F(GeneratedViewsTest, ViewNodesHoldTheFactsThatReadingTheirPathsGives) {
  make_example_folder(files);
  write_file(files + "/notes.md", "# notes");
  set_mtime_ms(files + "/notes.md", 7000);
  // Names that are not UTF-8 are stored under a converted path that cannot be read.
  const bool odd_names = mkdir((files + "/\xFF").c_str(), 0700) == 0;
  if (odd_names) write_file(files + "/\xFF/inner.txt", "x");
  FileNode folder = add_node(files);

  for (const ViewSteps& steps : kViewSteps) {
    SCOPED_TRACE(steps.kind);
    auto view = steps.generate(db, project_id, folder.id);
    ASSERT_TRUE(view.ok()) << view.error();
    // Six entries without the non-UTF-8 folder (A, B, B1, B2, C and notes.md), and eight with that
    // folder and its file.
    ASSERT_EQ(view->nodes.size(), odd_names ? 8u : 6u);
    testing::expect_nodes_as_stored(db, view->nodes);
    testing::expect_relationships_as_stored(db, view->relationships);
    for (const FileNode& node : view->nodes) {
      SCOPED_TRACE(node.file_path);
      NewNodePayload fresh;
      fresh.path = node.file_path;
      fresh.generated_tag = "elsewhere";
      auto read = insert_nodes(db, project_id, {fresh});
      ASSERT_TRUE(read.ok()) << read.error();
      const FileNode& r = read->front();
      EXPECT_EQ(std::tie(node.file_name, node.file_type, node.file_size, node.modified_at, node.parent_folder),
                std::tie(r.file_name, r.file_type, r.file_size, r.modified_at, r.parent_folder));
    }
  }
}

}  // namespace
}  // namespace corvanta
