/*
 * Tests the tree and timeline view generators through their two steps: a walk step that reads the
 * folder, and a store step that writes the view. ViewSteps pairs each kind's walk with a closure
 * that runs its store, and kViewSteps lists both kinds so that each test covers both. The tests
 * check four things: tree and timeline views of one folder stay separate; walks can read while
 * another connection holds the write lock; the store step uses the root node as it is at write
 * time; and view nodes hold the same facts that a fresh insert of their paths gives.
 */
#include "db/views/generated_views.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/stored_records.h"
#include "support/view_fixture.h"

namespace corvanta {
namespace {

using testing::ids_of;
using testing::make_example_folder;
using testing::set_mtime_ms;
using testing::sorted;
using testing::write_file;

using GeneratedViews = testing::ViewFixture;

// Each kind's walk step, answering its store step to run afterwards.
using StoreStep = std::function<Result<TreeResponse>()>;
// Names a view kind and its walk step; the walk returns either an error or the store step to run
// later.
struct ViewSteps {
  const char* kind;
  std::function<Result<StoreStep>(Connection& db, int64_t project, int64_t root)> walk;

  // Both steps at once, for a test that does not look between them.
  Result<TreeResponse> generate(Connection& db, int64_t project, int64_t root) const {
    // A failed walk passes its error through unchanged, and the store step is never built.
    auto store = walk(db, project, root);
    if (!store.ok()) return fail(store.error());
    return (*store)();
  }
};

const std::vector<ViewSteps> kViewSteps = {
    {"tree",
     [](Connection& db, int64_t project, int64_t root) -> Result<StoreStep> {
       auto walk = walk_tree_view(db, project, root, "down");
       if (!walk.ok()) return fail(walk.error());
       // The closure captures the connection by reference, so it must not outlive db. It takes
       // ownership of the walk result by move, which lets a test run the store long after the
       // walk.
       return StoreStep([&db, walk = std::move(walk).value()] { return store_tree_view(db, walk); });
     }},
    {"timeline",
     [](Connection& db, int64_t project, int64_t root) -> Result<StoreStep> {
       // The timeline walk here sorts by modification time and grows downward.
       auto walk = walk_timeline_view(db, project, root, "modified", "down");
       if (!walk.ok()) return fail(walk.error());
       return StoreStep([&db, walk = std::move(walk).value()] { return store_timeline_view(db, walk); });
     }},
};

TEST_F(GeneratedViews, TreeAndTimelineOfOneFolderAreIndependent) {
  write_file(files + "/a");
  FileNode folder = add_node(files);
  auto tree = generate_tree_view(db, project_id, folder.id, "down");
  auto timeline = generate_timeline_view(db, project_id, folder.id, "modified", "right");
  ASSERT_TRUE(tree.ok() && timeline.ok());
  // Generating the timeline removed nothing, so the tree nodes made just before it were left
  // alone.
  EXPECT_TRUE(timeline->removed_node_ids.empty());

  auto cleared = clear_tree_view(db, project_id, folder.id);
  ASSERT_TRUE(cleared.ok()) << cleared.error();
  EXPECT_EQ(cleared->tag, tree_tag());
  // Clearing the tree reports exactly the tree's nodes, under the tree tag.
  EXPECT_EQ(sorted(cleared->removed_node_ids), ids_of(tree->nodes));
  EXPECT_EQ(node_ids_with_tag(timeline_tag()), ids_of(timeline->nodes));
  // Only the timeline's links remain, so the tree's links went away with its nodes.
  EXPECT_EQ(ids_of(all_relationships()), ids_of(timeline->relationships));
}

TEST_F(GeneratedViews, WalkStepsReadTheFolderWhileAnotherConnectionHoldsTheWriteLock) {
  make_example_folder(files);
  FileNode folder = add_node(files);
  sqlite3_busy_timeout(db.raw(), 0);  // a write of ours now fails at once instead of waiting
  Connection other = home.connect_or_die();
  // BEGIN IMMEDIATE takes the write lock, and the open transaction keeps holding it until the
  // COMMIT below.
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
    // Each store closure that failed is kept so it can be run again once the lock is released.
    stores.push_back(std::move(*store));
  }
  ASSERT_TRUE(other.exec("COMMIT"));
  for (size_t i = 0; i < stores.size(); ++i) {
    SCOPED_TRACE(kViewSteps[i].kind);
    // Running the same closures again after COMMIT succeeds, so a store step can be retried after
    // it fails on a lock.
    auto view = stores[i]();
    ASSERT_TRUE(view.ok()) << view.error();
    EXPECT_EQ(view->nodes.size(), 5u);
    EXPECT_EQ(view->relationships.size(), 5u);
  }
}

TEST_F(GeneratedViews, StoreStepUsesTheFolderNodeAsItIsWhenItWrites) {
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
    // The other connection moves the folder node to (1000, 2000) after the walk has read it.
    ASSERT_TRUE(update_node_position(other, folder.id, 1000, 2000));
    auto moved = (*store)();
    ASSERT_TRUE(moved.ok()) << moved.error();
    ASSERT_EQ(moved->nodes.size(), 1u);
    // The single child is placed from the new corner: the tree puts it 180 below (2000 + 180 =
    // 2180), and the timeline puts it one 240 step down (2000 + 240 = 2240).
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
    // The failed store removed nothing, so the nodes from the moved run still carry the tag.
    EXPECT_EQ(node_ids_with_tag(tag), ids_of(moved->nodes));
    // Adds the folder again so the next kind has a root to walk.
    folder = add_node(files);
  }
}

TEST_F(GeneratedViews, ViewNodesHoldTheFactsThatReadingTheirPathsGives) {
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
    // The odd-named folder and its one file add two nodes, which gives 8 instead of 6.
    ASSERT_EQ(view->nodes.size(), odd_names ? 8u : 6u);
    testing::expect_nodes_as_stored(db, view->nodes);
    testing::expect_relationships_as_stored(db, view->relationships);
    for (const FileNode& node : view->nodes) {
      SCOPED_TRACE(node.file_path);
      // Each view path is inserted again as a fresh node and its derived fields are compared. The
      // different tag keeps the fresh nodes out of the view's tagged set.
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
