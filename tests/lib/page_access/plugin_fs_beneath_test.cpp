// The file operations that must stay inside a folder: mkdir's exclusive and beneath
// options, and whole-file writes with createNew and beneath, against planted links.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "lib/page_access/plugin_fs.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

using Json = nlohmann::json;

using testing::contents;

// Replaces every "$B" with base, resuming the search just after each inserted base so that text
// inside base is never rescanned. For example, "$B/link is a symbolic link" with base "/t/base"
// becomes "/t/base/link is a symbolic link".
std::string with_base(std::string text, const std::string& base) {
  for (size_t at = text.find("$B"); at != std::string::npos; at = text.find("$B", at + base.size())) {
    text.replace(at, 2, base);
  }
  return text;
}

// A folder to stay below, with real folders three deep, a file, and links out of it planted
// at each level; the folder they lead to must never change.
struct Planted {
  // dir owns the temporary tree; base and outside are built from it, which relies on dir being
  // declared before them.
  testing::TempDir dir;
  std::string base = dir / "base";
  std::string outside = dir / "outside";
  // The layout: base/real/sub, base/file holding "kept", and outside/target.txt. Links at
  // base/link, base/real/link and base/real/sub/link point at outside. base/real/file-link points
  // at outside/target.txt, and dir/base-link points at base itself.
  Planted() {
    testing::make_dir(base + "/real/sub");
    testing::make_dir(outside);
    testing::write_file(base + "/file", "kept");
    testing::write_file(outside + "/target.txt", "outside");
    for (const char* link : {"/link", "/real/link", "/real/sub/link"}) {
      EXPECT_EQ(::symlink(outside.c_str(), (base + link).c_str()), 0);
    }
    EXPECT_EQ(::symlink((outside + "/target.txt").c_str(), (base + "/real/file-link").c_str()), 0);
    EXPECT_EQ(::symlink(base.c_str(), (dir / "base-link").c_str()), 0);
  }
  // Anything made or overwritten through a planted link would show here as an extra name in
  // outside or changed text in target.txt.
  void expect_outside_unchanged() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(outside)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"target.txt"});
    EXPECT_EQ(contents(outside + "/target.txt"), "outside");
  }
  // Fails on any file under base whose name ends in ".part", the suffix this check treats as a
  // left-over temporary file.
  void expect_no_temporary_file() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
      EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
    }
  }
};

TEST(PluginFsBeneath, MkdirStaysBelowItsFolderAndRefusesWhatExists) {
  const Json exclusive = {{"exclusive", true}};
  const Json recursive = {{"recursive", true}};
  // Without beneath, exclusive refuses an existing folder, file or link with "File exists" and
  // refuses to be combined with recursive. With beneath, a link at any level below the folder is
  // named in the error, and a missing parent gives the system's "No such file or directory". A
  // ".." component or the folder itself is refused. Recursive creation through real folders, or
  // onto folders that already exist, succeeds.
  const struct {
    const char* what;
    std::string path;  // below the planted folder
    Json options;
    bool beneath;
    const char* error;  // null: the folder is made; "$B" stands for the planted folder
  } cases[] = {
      {"exclusive, new", "new", exclusive, false, nullptr},
      {"exclusive, a folder there", "real", exclusive, false, "File exists"},
      {"exclusive, a file there", "file", exclusive, false, "File exists"},
      {"exclusive, a link there", "link", exclusive, false, "File exists"},
      {"exclusive with its parents", "new/deeper", {{"exclusive", true}, {"recursive", true}}, false,
       "an exclusive folder is made alone, not with its parents"},
      {"beneath, exclusive, new", "new", exclusive, true, nullptr},
      {"beneath, exclusive, a folder there", "real", exclusive, true, "File exists"},
      {"beneath, exclusive, a link there", "real/link", exclusive, true, "File exists"},
      {"beneath, new three levels down", "real/sub/new", Json::object(), true, nullptr},
      {"beneath, its folder missing", "missing/new", Json::object(), true, "No such file or directory"},
      {"beneath, a link at the first level", "link/new", Json::object(), true, "$B/link is a symbolic link"},
      {"beneath, a link at the second level", "real/link/new", Json::object(), true,
       "$B/real/link is a symbolic link"},
      {"beneath, a link at the third level", "real/sub/link/new", Json::object(), true,
       "$B/real/sub/link is a symbolic link"},
      {"beneath, recursive, a link at the first level", "link/a/b", recursive, true, "$B/link is a symbolic link"},
      {"beneath, recursive, a link at the third level", "real/sub/link/a", recursive, true,
       "$B/real/sub/link is a symbolic link"},
      {"beneath, recursive, a link as the folder itself", "real/link", recursive, true,
       "$B/real/link is a symbolic link"},
      {"beneath, recursive, through existing real folders", "real/sub/x/y", recursive, true, nullptr},
      {"beneath, recursive, every folder there", "real/sub", recursive, true, nullptr},
      {"beneath, recursive, a file in the way", "file/x", recursive, true, "Not a directory"},
      {"beneath, a \"..\" in the path", "real/../new", Json::object(), true,
       "the path $B/real/../new may not hold a \"..\" component"},
      {"beneath, the folder itself", "", recursive, true, "$B/ does not lie below $B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a fresh planted tree, so a folder made by one row cannot change the outcome of
    // another.
    Planted planted;
    OpenFiles files;
    // An empty c.path gives base plus a trailing slash, which is the folder itself and is refused
    // as not lying below it.
    const std::string path = planted.base + "/" + c.path;
    Json args = c.options;
    args["path"] = path;
    if (c.beneath) args["beneath"] = planted.base;
    const Result<Json> made = fs_operation("mkdir", args, files);
    if (c.error) {
      ASSERT_FALSE(made.ok());
      // Every mkdir error carries the prefix "Failed to create the folder <path>: " before the
      // row's own text.
      EXPECT_EQ(made.error(), "Failed to create the folder " + path + ": " + with_base(c.error, planted.base));
    } else {
      ASSERT_TRUE(made.ok()) << made.error();
      // symlink_status does not follow links, so this shows the path is a real folder and not a
      // link to one.
      EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(path)));
    }
    planted.expect_outside_unchanged();
  }
}

// base-link points at base. Naming the folder to stay below through that link is accepted, and the
// new folder lands in base; the link checks apply to what lies below it.
TEST(PluginFsBeneath, TheFolderToStayBelowMayItselfBeReachedThroughALink) {
  Planted planted;
  OpenFiles files;
  const std::string via = planted.dir / "base-link";
  ASSERT_TRUE(fs_operation("mkdir", {{"path", via + "/new"}, {"beneath", via}}, files).ok());
  EXPECT_TRUE(std::filesystem::is_directory(planted.base + "/new"));
}

// A body that hands out one text.
struct Text {
  std::string text;
  size_t sent = 0;
  // Each call copies up to capacity bytes from position sent and returns the count; once the text
  // is used up it returns 0, which ends the body.
  Result<size_t> operator()(char* buffer, size_t capacity) {
    const size_t n = std::min(capacity, text.size() - sent);
    std::copy_n(text.data() + sent, n, buffer);
    sent += n;
    return n;
  }
};

// Builds a chunk with no declared length (-1). The defaults make it one whole-file chunk: offset
// 0, last, and write id 0, which names no earlier write.
FileChunk chunk_to(const std::string& path, bool create_new, const std::string& beneath, uint64_t offset = 0,
                   bool last = true, uint64_t write = 0) {
  return FileChunk{.target = {.path = path, .create_new = create_new, .beneath = beneath},
                   .write = write,
                   .offset = offset,
                   .last = last,
                   .declared_length = -1};
}

TEST(PluginFsBeneath, NewFilesBelowAFolderNeverReplaceNorPassALink) {
  const struct {
    const char* what;
    std::string path;  // below the planted folder
    bool create_new;
    bool beneath;
    const char* error;  // null: written; "$B" stands for the planted folder
  } cases[] = {
      {"new, three levels down", "real/sub/new.bin", true, true, nullptr},
      {"new, the destination exists", "file", true, true, "File exists"},
      {"new, a link planted as the destination", "real/file-link", true, true, "File exists"},
      {"new, a link at the first level", "link/new.bin", true, true, "$B/link is a symbolic link"},
      {"new, a link at the second level", "real/link/new.bin", true, true, "$B/real/link is a symbolic link"},
      {"new, a link at the third level", "real/sub/link/new.bin", true, true, "$B/real/sub/link is a symbolic link"},
      {"new, its folder missing", "missing/new.bin", true, true, "No such file or directory"},
      {"new, a \"..\" in the path", "real/../new.bin", true, true,
       "the path $B/real/../new.bin may not hold a \"..\" component"},
      {"beneath alone replaces a file", "file", false, true, nullptr},
      {"beneath alone replaces a planted link, never writing through it", "real/file-link", false, true, nullptr},
      {"beneath alone still refuses a link above", "real/link/target.txt", false, true,
       "$B/real/link is a symbolic link"},
      {"createNew alone, the destination exists", "file", true, false, "File exists"},
      {"createNew alone, new", "real/new.bin", true, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Planted planted;
    PendingWrites pending;
    const std::string path = planted.base + "/" + c.path;
    // Taken before writing, so that a refused write can be shown to leave the destination exactly
    // as it was.
    const std::string before = contents(path);
    Text body{"written"};
    // The beneath argument is the planted folder only for rows that ask for it, and otherwise an
    // empty string.
    const auto written = write_file_stream(pending, chunk_to(path, c.create_new, c.beneath ? planted.base : ""),
                                           std::ref(body), kMaxWriteFileBytes);
    if (c.error) {
      ASSERT_FALSE(written.ok());
      EXPECT_EQ(written.error(), "Failed to write " + path + ": " + with_base(c.error, planted.base));
      EXPECT_EQ(contents(path), before);
    } else {
      ASSERT_TRUE(written.ok()) << written.error();
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
      EXPECT_EQ(contents(path), "written");
    }
    // base/file keeps "kept" unless this row wrote to "file" itself and succeeded; for example,
    // "beneath alone replaces a file" expects "written" here.
    EXPECT_EQ(contents(planted.base + "/file"), c.error || c.path != "file" ? "kept" : "written");
    planted.expect_outside_unchanged();
    planted.expect_no_temporary_file();
    // A single last chunk leaves no write waiting between calls.
    EXPECT_EQ(pending.size(), 0u);
  }
}

// The first chunk (create_new, not last) starts a write, and then another file appears at the
// path. The last chunk must not rename over it: it fails with "File exists", and the temporary
// file and the pending entry are gone.
TEST(PluginFsBeneath, ANewFileThatAppearsBeforeTheLastChunkIsNotReplaced) {
  Planted planted;
  PendingWrites pending;
  const std::string path = planted.base + "/real/late.bin";
  Text first{"abc"};
  const auto opened = write_file_stream(pending, chunk_to(path, true, planted.base, 0, false), std::ref(first), 16);
  ASSERT_TRUE(opened.ok());
  testing::write_file(path, "someone else's");
  Text last{"def"};
  const auto finished =
      write_file_stream(pending, chunk_to(path, true, planted.base, 3, true, *opened), std::ref(last), 16);
  ASSERT_FALSE(finished.ok());
  EXPECT_EQ(finished.error(), "Failed to write " + path + ": File exists");
  EXPECT_EQ(contents(path), "someone else's");
  planted.expect_no_temporary_file();
  EXPECT_EQ(pending.size(), 0u);
}

// The second chunk drops create_new and beneath while naming the first chunk's write. It is
// refused, and the destination is never created.
TEST(PluginFsBeneath, LaterChunksKeepTheFirstChunksOptions) {
  Planted planted;
  PendingWrites pending;
  const std::string path = planted.base + "/real/new.bin";
  Text first{"abc"};
  const auto opened = write_file_stream(pending, chunk_to(path, true, planted.base, 0, false), std::ref(first), 16);
  ASSERT_TRUE(opened.ok());
  Text changed{"def"};
  const auto refused = write_file_stream(pending, chunk_to(path, false, "", 3, true, *opened), std::ref(changed), 16);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Failed to write " + path + ": the chunk's options differ from the first chunk's");
  EXPECT_FALSE(std::filesystem::exists(path));
  planted.expect_no_temporary_file();
}

}  // namespace
}  // namespace corvanta
