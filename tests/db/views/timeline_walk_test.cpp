/*
 * Tests collect_timeline_entries, which appends one entry for each visible path under a folder.
 * The tests check that dot names and links are skipped using WalkFixture's tree, that each folder
 * comes before its contents with its recorded modification time, and that new entries follow any
 * already in the vector. They also check that non-UTF-8 folder names are stored with the
 * replacement character but still entered, and that missing or non-folder paths give errors
 * without adding entries.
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
using testing::set_mtime_ms;
using testing::TempDir;
using testing::WalkFixture;
using testing::write_file;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::vector<std::string> timeline_paths(const std::vector<TimelineEntry>& entries) {
  std::vector<std::string> paths;
  for (const auto& entry : entries) paths.push_back(entry.path);
  return paths;
}

TEST(CollectTimelineEntries, SkipsDotNamesAndLinksAndWalksSubfolders) {
  WalkFixture fx;
  std::vector<TimelineEntry> entries;
  ASSERT_TRUE(collect_timeline_entries(fx.root, entries).ok());
  auto paths = timeline_paths(entries);
  // Sibling order from the walk is not fixed, so the paths are sorted before comparing.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{fx.root + "/keep", fx.root + "/sub", fx.root + "/sub/inner"}));
}

TEST(CollectTimelineEntries, ListsEachFolderBeforeItsContentsAndRecordsTimes) {
  TempDir dir;
  make_dir(dir / "a/b");
  write_file(dir / "a/b/c");
  set_mtime_ms(dir / "a/b/c", 1234);
  set_mtime_ms(dir / "a/b", 5678);

  // An entry that is already present stays first, because the walk appends after it.
  std::vector<TimelineEntry> entries = {TimelineEntry{1, 2, "/earlier"}};
  ASSERT_TRUE(collect_timeline_entries(dir / "a", entries).ok());
  EXPECT_EQ(timeline_paths(entries), (std::vector<std::string>{"/earlier", dir / "a/b", dir / "a/b/c"}));
  EXPECT_EQ(entries[1].modified_ms, 5678);
  EXPECT_EQ(entries[2].modified_ms, 1234);
}

TEST(CollectTimelineEntries, EntersFoldersWhoseNamesAreNotUtf8) {
  TempDir dir;
  const std::string odd = dir / "\xFF";
  // Some file systems refuse such names, and in that case the test is skipped instead of failed.
  if (mkdir(odd.c_str(), 0700) != 0) GTEST_SKIP() << "file system refuses non-UTF-8 names";
  write_file(odd + "/inner");

  std::vector<TimelineEntry> entries;
  ASSERT_TRUE(collect_timeline_entries(dir.path(), entries).ok());
  // Both the folder and the file inside it are stored under the replaced name, which shows the
  // walk still entered the folder.
  EXPECT_EQ(timeline_paths(entries),
            (std::vector<std::string>{dir / kReplacement, dir / (kReplacement + "/inner")}));
}

TEST(CollectTimelineEntries, ReportsAFolderThatCannotBeRead) {
  TempDir dir;
  write_file(dir / "plain");
  std::vector<TimelineEntry> entries;

  auto missing = collect_timeline_entries(dir / "gone", entries);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "Folder path does not exist");

  auto not_folder = collect_timeline_entries(dir / "plain", entries);
  ASSERT_FALSE(not_folder.ok());
  EXPECT_EQ(not_folder.error(), "Failed to read folder: Not a directory");
  // Neither failing call added anything to the vector.
  EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace corvanta
