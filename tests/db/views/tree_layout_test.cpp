/*
 * Tests the tree layout functions, which need no database. subtree_width counts leaves, with an
 * empty folder counting as one. layout_tree emits entries in pre-order, 180 deeper per level, with
 * each folder centred over its leaves spaced 220 apart. convert_layouts turns depth and breadth
 * into x and y for a direction around given origins and rejects unknown directions. The example
 * tree /r has A, then B with B1 and B2, then C, so its four leaves sit at breadths -330, -110, 110
 * and 330.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/views/tree_layout.h"
#include "support/example_tree.h"

namespace corvanta {
namespace {

using testing::example_tree;
using testing::leaf;

TEST(SubtreeWidth, CountsLeavesBelowAnEntry) {
  TreeEntry empty_folder;
  empty_folder.path = "/r/empty";
  TreeEntry deep;
  deep.path = "/d";
  deep.children = {example_tree(), leaf("/d/x", "/d")};

  EXPECT_EQ(subtree_width(leaf("/r/A", "/r")), 1u);
  EXPECT_EQ(subtree_width(empty_folder), 1u);
  EXPECT_EQ(subtree_width(example_tree()), 4u);
  // The example tree's 4 leaves plus one more leaf give 5.
  EXPECT_EQ(subtree_width(deep), 5u);
}

TEST(LayoutTree, CentresEachFolderOverItsLeavesInPreOrder) {
  std::vector<LayoutEntry> out;
  // Starts at depth 0 with breadth offset 0, into an empty vector.
  layout_tree(example_tree(), 0, out, 0.0);

  struct Expected {
    const char* path;
    double depth;
    double breadth;
  };
  const std::vector<Expected> expected = {
      {"/r", 0, 0}, {"/r/A", 180, -330}, {"/r/B", 180, 0}, {"/r/B/B1", 360, -110}, {"/r/B/B2", 360, 110},
      {"/r/C", 180, 330},
  };
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(out[i].path, expected[i].path);
    EXPECT_DOUBLE_EQ(out[i].depth_offset, expected[i].depth);
    EXPECT_DOUBLE_EQ(out[i].breadth_offset, expected[i].breadth);
  }
  EXPECT_FALSE(out[0].parent_path.has_value());
  EXPECT_EQ(out[3].parent_path, "/r/B");
}

TEST(LayoutTree, StartsAtTheGivenDepthAndOffsetAndAppends) {
  TreeEntry b = example_tree().children[1];
  b.label = "B (unreadable)";
  std::vector<LayoutEntry> out = {LayoutEntry{"/already", std::nullopt, std::nullopt, 1, 2}};
  // Starting at depth 2 gives 2 * 180 = 360 for B and 540 for its children. The offset of 50
  // shifts B1 to 50 - 110 = -60 and B2 to 50 + 110 = 160.
  layout_tree(b, 2, out, 50.0);

  ASSERT_EQ(out.size(), 4u);
  // Existing entries stay in place and the new ones are appended after them.
  EXPECT_EQ(out[0].path, "/already");
  EXPECT_EQ(out[1].label, "B (unreadable)");
  EXPECT_DOUBLE_EQ(out[1].depth_offset, 360);
  EXPECT_DOUBLE_EQ(out[1].breadth_offset, 50);
  EXPECT_DOUBLE_EQ(out[2].depth_offset, 540);
  EXPECT_DOUBLE_EQ(out[2].breadth_offset, -60);
  EXPECT_DOUBLE_EQ(out[3].breadth_offset, 160);
}

TEST(LayoutTree, SpreadsUnevenSubtreesWithoutOverlap) {
  // /u: X (folder with three leaves), Y (file): leaves at -330, -110, 110, then Y at 330.
  TreeEntry x = leaf("/u/X", "/u");
  x.children = {leaf("/u/X/1", "/u/X"), leaf("/u/X/2", "/u/X"), leaf("/u/X/3", "/u/X")};
  TreeEntry root;
  root.path = "/u";
  root.children = {std::move(x), leaf("/u/Y", "/u")};
  std::vector<LayoutEntry> out;
  layout_tree(root, 0, out, 0.0);

  std::vector<double> breadths;
  for (const auto& entry : out) breadths.push_back(entry.breadth_offset);
  EXPECT_EQ(breadths, (std::vector<double>{0, -110, -330, -110, 110, 330}));
}

// Folder node with its top-left corner at (0, 0): card centre (100, 40).
struct DirectionCase {
  const char* direction;
  double depth_origin;
  double breadth_origin;
  std::vector<std::pair<double, double>> top_left;  // A, B, B1, B2, C
};

TEST(ConvertLayouts, PlacesTheExampleInEachDirection) {
  const std::vector<DirectionCase> cases = {
      {"down", 40, 100, {{-330, 180}, {0, 180}, {-110, 360}, {110, 360}, {330, 180}}},
      {"DoWn", 40, 100, {{-330, 180}, {0, 180}, {-110, 360}, {110, 360}, {330, 180}}},
      {"up", 40, 100, {{-330, -180}, {0, -180}, {-110, -360}, {110, -360}, {330, -180}}},
      {"right", 100, 40, {{180, -330}, {180, 0}, {360, -110}, {360, 110}, {180, 330}}},
      {"LEFT", 100, 40, {{-180, -330}, {-180, 0}, {-360, -110}, {-360, 110}, {-180, 330}}},
  };
  std::vector<LayoutEntry> layouts;
  layout_tree(example_tree(), 0, layouts, 0.0);

  // For up and down, depth runs along y from the card centre's y (40) and breadth runs along x
  // from its x (100); right and left swap the axes. The root lands on the card centre itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    auto positioned = convert_layouts(layouts, c.direction, c.depth_origin, c.breadth_origin);
    ASSERT_TRUE(positioned.ok()) << positioned.error();
    ASSERT_EQ(positioned->size(), 6u);
    EXPECT_DOUBLE_EQ((*positioned)[0].x, 100);
    EXPECT_DOUBLE_EQ((*positioned)[0].y, 40);
    for (size_t i = 0; i < c.top_left.size(); ++i) {
      const PositionedEntry& entry = (*positioned)[i + 1];
      EXPECT_EQ(entry.path, layouts[i + 1].path);
      EXPECT_EQ(entry.parent_path, layouts[i + 1].parent_path);
      // Half the card size is subtracted so that centres are compared as top-left corners. For
      // example, B going down has centre (100, 220), which gives the corner (0, 180).
      EXPECT_DOUBLE_EQ(entry.x - NODE_WIDTH / 2, c.top_left[i].first) << entry.path;
      EXPECT_DOUBLE_EQ(entry.y - NODE_HEIGHT / 2, c.top_left[i].second) << entry.path;
    }
  }
}

TEST(ConvertLayouts, RejectsOtherDirections) {
  std::vector<LayoutEntry> layouts;
  layout_tree(example_tree(), 0, layouts, 0.0);
  // A direction must match one of the four names exactly, apart from case, so a leading space or
  // an extra suffix is refused.
  for (const char* direction : {"", "sideways", "downward", " down", "north"}) {
    auto positioned = convert_layouts(layouts, direction, 0, 0);
    ASSERT_FALSE(positioned.ok()) << direction;
    EXPECT_EQ(positioned.error(), "Invalid direction for tree view");
  }
}

}  // namespace
}  // namespace corvanta
