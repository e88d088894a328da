/*
 * Tests generate_timeline_view and clear_timeline_view end to end on files under ViewFixture's
 * folder. The tests cover ordering by modification time and the chain of links from the folder
 * through each node. They check placement that steps 240 per node from the folder's corner, in
 * directions matched without regard to case. They also cover hidden names and symlinks being left
 * out, empty and deleted folders, a bad direction, regeneration replacing the previous set, a file
 * used as the root, and clearing also removing user links into the view.
 */
#include "db/views/generated_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/view_fixture.h"

namespace corvanta {
namespace {

using testing::expect_plain_view_link;
using testing::ids_of;
using testing::make_dir;
using testing::set_mtime_ms;
using testing::sorted;
using testing::write_file;

using TimelineView = testing::ViewFixture;

TEST_F(TimelineView, TimelineOrdersByModificationAndChainsFromTheFolder) {
  // Modification times of 1000, 3000 and 2000 ms give the order a, c, b.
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
    // With the folder at (0, 0) growing right, node i sits at 240 times (i + 1): 240, 480, 720.
    EXPECT_EQ(view->nodes[i].pos_x, 240.0 * static_cast<double>(i + 1));
    EXPECT_EQ(view->nodes[i].pos_y, 0.0);
    EXPECT_EQ(view->nodes[i].generated_tag, view->tag);
  }
  ASSERT_EQ(view->relationships.size(), 3u);
  // The first link starts at the folder and each later link joins consecutive timeline nodes, so n
  // nodes give n links.
  const std::vector<std::pair<int64_t, int64_t>> chain = {
      {folder.id, view->nodes[0].id}, {view->nodes[0].id, view->nodes[1].id}, {view->nodes[1].id, view->nodes[2].id}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(view->relationships[i].source_id, chain[i].first);
    EXPECT_EQ(view->relationships[i].target_id, chain[i].second);
    expect_plain_view_link(view->relationships[i], view->tag);
  }
}

TEST_F(TimelineView, TimelineGrowsInEachDirectionFromTheFolderCorner) {
  write_file(files + "/only");
  FileNode folder = add_node(files, 35, 70);
  struct Case {
    const char* direction;
    double x;
    double y;
  };
  // With the folder corner at (35, 70): right gives 35 + 240 = 275; down gives 70 + 240 = 310;
  // left gives 35 - 240 = -205; up gives 70 - 240 = -170. Mixed-case spellings are accepted.
  for (const Case& c : {Case{"right", 275, 70}, Case{"DOWN", 35, 310}, Case{"Left", -205, 70}, Case{"uP", 35, -170}}) {
    auto view = generate_timeline_view(db, project_id, folder.id, "created", c.direction);
    ASSERT_TRUE(view.ok()) << c.direction << ": " << view.error();
    ASSERT_EQ(view->nodes.size(), 1u);
    EXPECT_EQ(view->nodes[0].pos_x, c.x) << c.direction;
    EXPECT_EQ(view->nodes[0].pos_y, c.y) << c.direction;
  }
}

TEST_F(TimelineView, TimelineSortsAcrossDepthsWithHiddenNamesAndLinksLeftOut) {
  make_dir(files + "/sub");
  write_file(files + "/sub/inner");
  write_file(files + "/top");
  write_file(files + "/.hidden");
  std::filesystem::create_symlink(files + "/top", files + "/link");
  set_mtime_ms(files + "/sub/inner", 500);
  set_mtime_ms(files + "/top", 1000);
  set_mtime_ms(files + "/sub", 2000);
  // The hidden file and the link get the earliest times, so if either were included it would come
  // first.
  set_mtime_ms(files + "/.hidden", 10);
  set_mtime_ms(files + "/link", 20);
  FileNode folder = add_node(files);

  auto view = generate_timeline_view(db, project_id, folder.id, "modified", "down");
  ASSERT_TRUE(view.ok()) << view.error();
  std::vector<std::string> paths;
  for (const auto& node : view->nodes) paths.push_back(node.file_path);
  // Entries from different depths are sorted together into one sequence, with the subfolder placed
  // by its own time after its contents.
  EXPECT_EQ(paths, (std::vector<std::string>{files + "/sub/inner", files + "/top", files + "/sub"}));
  EXPECT_EQ(view->nodes[2].file_type, "FOLDER");
}

TEST_F(TimelineView, TimelineOfAnEmptyFolderIgnoresTheDirection) {
  FileNode folder = add_node(files);
  for (bool with_dot_files : {false, true}) {
    if (with_dot_files) {
      // Dot-named files and folders are skipped, including a visible file inside a dot folder, so
      // this second pass is still empty.
      write_file(files + "/.one");
      make_dir(files + "/.two");
      write_file(files + "/.two/visible-inside");
    }
    // Because the view has no nodes, the bad direction "sideways" is never rejected.
    auto view = generate_timeline_view(db, project_id, folder.id, "modified", "sideways");
    ASSERT_TRUE(view.ok()) << view.error();
    EXPECT_TRUE(view->nodes.empty());
    EXPECT_TRUE(view->relationships.empty());
    EXPECT_EQ(view->tag, timeline_tag());
  }
}

TEST_F(TimelineView, TimelineOfADeletedFolderFails) {
  FileNode folder = add_node(files);
  // Removing the empty folder makes its path missing while its node remains.
  std::filesystem::remove(files);
  auto view = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_FALSE(view.ok());
  EXPECT_EQ(view.error(), "Folder path does not exist");
}

TEST_F(TimelineView, TimelineWithABadDirectionFailsAfterRemovingThePreviousOne) {
  write_file(files + "/a");
  FileNode folder = add_node(files);
  ASSERT_TRUE(generate_timeline_view(db, project_id, folder.id, "modified", "right").ok());
  ASSERT_EQ(node_ids_with_tag(timeline_tag()).size(), 1u);

  // The invalid direction is reported only after the earlier timeline was already removed, as the
  // two checks below show.
  auto view = generate_timeline_view(db, project_id, folder.id, "modified", "diagonal");
  ASSERT_FALSE(view.ok());
  EXPECT_EQ(view.error(), "Invalid direction for timeline view");
  EXPECT_TRUE(node_ids_with_tag(timeline_tag()).empty());
  EXPECT_TRUE(all_relationships().empty());
}

TEST_F(TimelineView, TimelineGeneratedAgainReplacesTheFirstSet) {
  write_file(files + "/a");
  write_file(files + "/b");
  FileNode folder = add_node(files);
  auto first = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_TRUE(first.ok()) << first.error();

  auto second = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_TRUE(second.ok()) << second.error();
  // Regeneration reports the first set's node and link ids as removed, and only the second set
  // carries the tag afterwards.
  EXPECT_EQ(sorted(second->removed_node_ids), ids_of(first->nodes));
  EXPECT_EQ(sorted(second->removed_relationship_ids), ids_of(first->relationships));
  EXPECT_EQ(node_ids_with_tag(timeline_tag()), ids_of(second->nodes));
  EXPECT_EQ(ids_of(all_relationships()), ids_of(second->relationships));
}

TEST_F(TimelineView, FileNodeCannotGenerateButItsTimelineCanBeCleared) {
  write_file(files + "/a.txt");
  FileNode file = add_node(files + "/a.txt");
  // Builds the timeline tag for the file's own path, so a node can carry it even though a file
  // cannot generate a timeline.
  const std::string tag = "timeline://" + std::to_string(project_id) + "::" + files + "/a.txt";
  FileNode tagged = add_node(files + "/a.txt", 0, 0, tag);

  auto view = generate_timeline_view(db, project_id, file.id, "modified", "right");
  ASSERT_FALSE(view.ok());
  EXPECT_EQ(view.error(), "Timeline view can only be generated from a folder");
  // The refused generate leaves the existing tagged node untouched.
  EXPECT_EQ(node_ids_with_tag(tag), std::vector<int64_t>{tagged.id});

  auto cleared = clear_timeline_view(db, project_id, file.id);
  ASSERT_TRUE(cleared.ok()) << cleared.error();
  EXPECT_EQ(cleared->tag, tag);
  EXPECT_EQ(cleared->removed_node_ids, std::vector<int64_t>{tagged.id});
  EXPECT_TRUE(node_ids_with_tag(tag).empty());
}

TEST_F(TimelineView, ClearingATimelineDropsUserLinksWithoutListingThem) {
  write_file(files + "/a");
  write_file(files + "/b");
  FileNode folder = add_node(files);
  FileNode user_node = add_node(files + "/a", 500, 500);
  auto view = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_TRUE(view.ok()) << view.error();
  // A user-made link from an untagged node into the view.
  add_relationship(user_node.id, view->nodes[0].id);

  auto cleared = clear_timeline_view(db, project_id, folder.id);
  ASSERT_TRUE(cleared.ok()) << cleared.error();
  EXPECT_EQ(sorted(cleared->removed_node_ids), ids_of(view->nodes));
  // The user link is deleted along with the view's nodes, but only the view's own links are listed
  // as removed.
  EXPECT_EQ(sorted(cleared->removed_relationship_ids), ids_of(view->relationships));
  EXPECT_TRUE(all_relationships().empty());
  EXPECT_EQ(node_ids_with_tag(timeline_tag()), std::vector<int64_t>{});
}

}  // namespace
}  // namespace corvanta
