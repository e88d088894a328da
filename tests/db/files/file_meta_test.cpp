/*
 * Tests read_file_meta and the stat helpers against real entries in a temporary folder.
 * read_file_meta gives the name, the upper-cased extension as file type (FOLDER for folders, empty
 * when there is none), the parent folder's bare name, the size (0 for folders) and the modified
 * time in milliseconds. It follows symbolic links and refuses '..' names, embedded NUL bytes and
 * names that are not UTF-8. paths_examinable must give, for each path, the same answer as a
 * stat_path that follows links.
 */
#include "db/files/file_meta.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace corvanta {
namespace {

struct MetaCase {
  // parent_folder is the bare name of the folder that holds the entry, not a path.
  std::string relative;  // created under the temp folder unless empty
  bool folder;
  std::string file_name;
  std::string file_type;
  std::string parent_folder;
};

TEST(FileMeta, DerivesFactsFromDisk) {
  testing::TempDir dir;
  testing::make_dir(dir / "case");
  // Only the last dot counts for the type, which is upper-cased by Unicode rules, so 'ß' becomes
  // 'SS'. A leading-dot name or a trailing dot gives an empty type, and a folder is FOLDER
  // whatever its name.
  const MetaCase cases[] = {
      {"case/report.final.pdf", false, "report.final.pdf", "PDF", "case"},
      {"case/x.straße", false, "x.straße", "STRASSE", "case"},
      {"case/README", false, "README", "", "case"},
      {"case/.profile", false, ".profile", "", "case"},
      {"case/trailing.", false, "trailing.", "", "case"},
      {"case/sub.d", true, "sub.d", "FOLDER", "case"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relative);
    std::string path = dir / c.relative;
    if (c.folder) {
      testing::make_dir(path);
    } else {
      testing::write_file(path, "12345");
    }
    // The time is set in milliseconds, and modified_at must come back exactly equal to it.
    testing::set_mtime_ms(path, 1234567);
    auto meta = read_file_meta(path);
    ASSERT_TRUE(meta) << meta.error();
    EXPECT_EQ(meta->file_name, c.file_name);
    EXPECT_EQ(meta->file_type, c.file_type);
    EXPECT_EQ(meta->parent_folder, c.parent_folder);
    // Each file holds five bytes; a folder reads as size 0 rather than its directory entry size.
    EXPECT_EQ(meta->file_size, c.folder ? 0 : 5);
    EXPECT_EQ(meta->modified_at, 1234567);
  }
}

TEST(FileMeta, FollowsLinksAndRefusesBadPaths) {
  testing::TempDir dir;
  testing::make_dir(dir / "target");
  ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
  auto linked = read_file_meta(dir / "link");
  ASSERT_TRUE(linked) << linked.error();
  EXPECT_EQ(linked->file_type, "FOLDER");

  // Trailing slash and "." steps name the folder itself.
  auto with_dot = read_file_meta(dir / "target/.");
  ASSERT_TRUE(with_dot);
  EXPECT_EQ(with_dot->file_name, "target");

  auto missing = read_file_meta(dir / "nope.txt");
  ASSERT_FALSE(missing);
  // The error text is a fixed prefix followed by the system's description of the failure.
  EXPECT_EQ(missing.error(), "Failed to read file metadata: No such file or directory");

  // A path ending in '..' has no last component, so it is refused as a bad name even though the
  // folder exists.
  auto parent_step = read_file_meta(dir / "target/..");
  ASSERT_FALSE(parent_step);
  EXPECT_EQ(parent_step.error(), "Invalid file name");

  // As a C string, this path would end at 'target'; the reader must fail on it, and the error must
  // keep the metadata prefix.
  std::string with_nul = dir / "target";
  with_nul += std::string("\0/etc", 5);
  auto nul = read_file_meta(with_nul);
  ASSERT_FALSE(nul);
  EXPECT_EQ(nul.error().rfind("Failed to read file metadata: ", 0), 0u);

  // The byte 0xff never occurs in valid UTF-8, so the name is refused even though the file exists.
  std::string invalid = dir / "bad\xff.txt";
  testing::write_file(invalid);
  auto bad = read_file_meta(invalid);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "Invalid file name");
}

TEST(FileMeta, NoFollowStatSeesTheLink) {
  testing::TempDir dir;
  testing::write_file(dir / "file");
  ASSERT_EQ(symlink((dir / "file").c_str(), (dir / "link").c_str()), 0);
  // With false, stat_path reports the link itself; with true, it reports the kind of the target.
  auto nofollow = stat_path(dir / "link", false);
  ASSERT_TRUE(nofollow);
  EXPECT_EQ(nofollow->kind, EntryKind::Symlink);
  auto follow = stat_path(dir / "link", true);
  ASSERT_TRUE(follow);
  EXPECT_EQ(follow->kind, EntryKind::File);
}

}  // namespace
}  // namespace corvanta

namespace corvanta {
namespace {

TEST(FileMeta, ExaminableAnswersAsStatDoes) {
  testing::TempDir dir;
  testing::make_dir(dir / "a");
  testing::make_dir(dir / "b");
  testing::write_file(dir / "a/one.txt");
  testing::write_file(dir / "b/two.txt");
  ASSERT_EQ(symlink((dir / "a/one.txt").c_str(), (dir / "a/link").c_str()), 0);
  ASSERT_EQ(symlink((dir / "a/gone").c_str(), (dir / "a/dangling").c_str()), 0);
  // The list includes a duplicate, a trailing slash, a '.' step, a missing parent, the root and a
  // path with an embedded NUL. Like the missing files, the dangling link and the NUL path are
  // expected to be false.
  const std::vector<std::string> paths = {
      dir / "a/one.txt", dir / "a/missing.txt", dir / "a/link", dir / "a/dangling", dir / "b/two.txt",
      dir / "a/one.txt", dir / "b/", dir / "a/.", dir / "nowhere/x", "/", std::string("/tmp\0/x", 7),
  };
  std::vector<const std::string*> pointers;
  for (const auto& path : paths) pointers.push_back(&path);
  // The input holds pointers into paths, so paths must outlive the call.
  const std::vector<bool> answers = paths_examinable(pointers);
  ASSERT_EQ(answers.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_EQ(answers[i], stat_path(paths[i], true).ok());
  }
  EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false, true, true, true, true, false, true, false}));
}

}  // namespace
}  // namespace corvanta
