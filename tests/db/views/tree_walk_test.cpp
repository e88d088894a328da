/*
 * Tests read_tree, which walks a folder into a TreeEntry hierarchy of paths, parent paths,
 * children and optional labels. Each test builds a temporary folder, reads it, and inspects the
 * result through two helpers that list or find children by path, because the order of children
 * follows the system's listing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "db/views/view_walks.h"
#include "support/test_support.h"
#include "support/walk_fixture.h"

namespace corvanta {
namespace {

using testing::make_dir;
using testing::TempDir;
using testing::WalkFixture;
using testing::write_file;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Sorted so that comparisons do not depend on the order in which the directory is listed.
std::vector<std::string> child_paths(const TreeEntry& entry) {
  std::vector<std::string> paths;
  for (const auto& child : entry.children) paths.push_back(child.path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

const TreeEntry* child_named(const TreeEntry& entry, const std::string& path) {
  for (const auto& child : entry.children) {
    if (child.path == path) return &child;
  }
  return nullptr;
}

// Only keep and sub come back from the fixture root. The root has no parent_path and no label, and
// each child's parent_path is its parent's path, one level at a time.
TEST(ReadTree, ReadsTheHierarchyWithoutDotNamesOrLinks) {
  WalkFixture fx;
  TreeEntry tree = read_tree(fx.root);

  EXPECT_EQ(tree.path, fx.root);
  EXPECT_FALSE(tree.label.has_value());
  EXPECT_FALSE(tree.parent_path.has_value());
  ASSERT_EQ(child_paths(tree), (std::vector<std::string>{fx.root + "/keep", fx.root + "/sub"}));

  const TreeEntry* sub = child_named(tree, fx.root + "/sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->parent_path, fx.root);
  ASSERT_EQ(sub->children.size(), 1u);
  EXPECT_EQ(sub->children[0].path, fx.root + "/sub/inner");
  EXPECT_EQ(sub->children[0].parent_path, fx.root + "/sub");
  EXPECT_TRUE(sub->children[0].children.empty());
  EXPECT_FALSE(sub->children[0].label.has_value());
}

// Read on a plain file, the walk gives no children and no label. On a missing path it gives the
// base name plus " (unreadable)". When that name is not UTF-8, the name part is dropped and only "
// (unreadable)" remains.
TEST(ReadTree, LabelsWhatCannotBeRead) {
  TempDir dir;
  write_file(dir / "file.txt");

  struct Case {
    std::string path;
    std::optional<std::string> label;
  };
  const std::vector<Case> cases = {
      {dir / "file.txt", std::nullopt},
      {dir / "gone", "gone (unreadable)"},
      {dir / "\xFF", " (unreadable)"},  // a name that is not UTF-8 is left out of the label
  };
  for (const auto& c : cases) {
    TreeEntry entry = read_tree(c.path);
    EXPECT_TRUE(entry.children.empty()) << c.path;
    EXPECT_EQ(entry.label, c.label) << c.path;
  }
}

TEST(ReadTree, LabelsASubfolderThatCannotBeListed) {
  TempDir dir;
  make_dir(dir / "locked");
  write_file(dir / "locked/inside");
  chmod((dir / "locked").c_str(), 0);
  // Listability is checked while the folder is still locked, but the skip waits until permissions
  // are restored so that TempDir can remove the folder.
  const bool still_listable = access((dir / "locked").c_str(), R_OK) == 0;
  TreeEntry tree = read_tree(dir.path());
  chmod((dir / "locked").c_str(), 0700);
  if (still_listable) GTEST_SKIP() << "permissions do not stop this user from listing";

  ASSERT_EQ(tree.children.size(), 1u);
  EXPECT_EQ(tree.children[0].label, "locked (unreadable)");
  EXPECT_TRUE(tree.children[0].children.empty());
}

// A non-UTF-8 folder name appears in the path as the U+FFFD replacement, yet the file inside it is
// still found. The file's path and parent_path use the replacement too.
TEST(ReadTree, ReadsBelowNamesThatAreNotUtf8) {
  TempDir dir;
  const std::string odd = dir / "\xFE";
  if (mkdir(odd.c_str(), 0700) != 0) GTEST_SKIP() << "file system refuses non-UTF-8 names";
  write_file(odd + "/inner");

  TreeEntry tree = read_tree(dir.path());
  ASSERT_EQ(tree.children.size(), 1u);
  const TreeEntry& folder = tree.children[0];
  EXPECT_EQ(folder.path, dir / kReplacement);
  ASSERT_EQ(folder.children.size(), 1u);
  EXPECT_EQ(folder.children[0].path, dir / (kReplacement + "/inner"));
  EXPECT_EQ(folder.children[0].parent_path, dir / kReplacement);
}

}  // namespace
}  // namespace corvanta
