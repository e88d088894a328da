/*
 * Tests the plugin path and file operations that path_operation and fs_operation dispatch by name;
 * each takes JSON arguments and answers a Result<Json>. Path cases are purely lexical. File cases
 * work in a TempDir and share an OpenFiles table, which keeps readers and writers under an rid
 * across calls until they are closed or run out. The failure cases check exact error texts.
 */
#include <gtest/gtest.h>

#include "lib/plugin_fs.h"
#include "lib/plugin_path.h"
#include "test_support.h"

namespace corvanta {
namespace {

using Json = nlohmann::json;

// Records a failure with its error text but still answers null, so the test goes on and reports
// every later mismatch too.
Json ok(Result<Json> result) {
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
  return result.ok() ? *result : Json();
}

TEST(PluginPath, LexicalOperations) {
  struct Case {
    const char* operation;
    Json args;
    Json expected;
  };
  // join restarts at an absolute later part (/a then /b gives /b) and resolves ./ and ..;
  // normalize keeps a leading .. on a relative path, drops it at the root, and turns the empty
  // path into '.'.
  const Case cases[] = {
      {"join", {{"paths", {"/home/u/Downloads", "map.pdf"}}}, "/home/u/Downloads/map.pdf"},
      {"join", {{"paths", {"/a/", "b/../c", "./d"}}}, "/a/c/d"},
      {"join", {{"paths", {"/a", "/b"}}}, "/b"},
      {"dirname", {{"path", "/home/u/a.pdf"}}, "/home/u"},
      {"dirname", {{"path", "/a"}}, "/"},
      {"dirname", {{"path", "/home/u/dir/"}}, "/home/u"},
      {"basename", {{"path", "/home/u/a.tar.gz"}}, "a.tar.gz"},
      {"basename", {{"path", "/home/u/a.tar.gz"}, {"ext", ".gz"}}, "a.tar"},
      {"extname", {{"path", "/home/u/a.tar.gz"}}, "gz"},
      {"extname", {{"path", "/home/u/.bashrc"}}, ""},
      {"is_absolute", {{"path", "/x"}}, true},
      {"is_absolute", {{"path", "x/y"}}, false},
      {"normalize", {{"path", "../a/./b/../c"}}, "../a/c"},
      {"normalize", {{"path", "/../x"}}, "/x"},
      {"normalize", {{"path", ""}}, "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.args.dump());
    EXPECT_EQ(ok(path_operation(c.operation, c.args)), c.expected);
  }
  // The root has no parent, join needs an array of paths, and an unknown directory name is refused
  // by name.
  EXPECT_FALSE(path_operation("dirname", {{"path", "/"}}).ok());
  EXPECT_FALSE(path_operation("join", {{"paths", "/a"}}).ok());
  EXPECT_EQ(path_operation("resolve_directory", {{"directory", "Nowhere"}}).error(), "unknown directory: Nowhere");
}

TEST(PluginFs, WritesReadsAndListsFiles) {
  testing::TempDir dir;
  OpenFiles files;
  const std::string nested = dir / "exports/2024";
  // Without recursive, the missing exports folder makes mkdir fail; with recursive, a second call
  // on the existing folder still succeeds.
  EXPECT_FALSE(fs_operation("mkdir", {{"path", nested}}, files).ok());  // parent missing
  ok(fs_operation("mkdir", {{"path", nested}, {"recursive", true}}, files));
  ok(fs_operation("mkdir", {{"path", nested}, {"recursive", true}}, files));  // already there is fine

  const std::string text = nested + "/notes.txt";
  ok(fs_operation("write_text_file", {{"path", text}, {"contents", "one\r\ntwo"}}, files));
  // append adds at the end and no line endings are rewritten: the \r\n written first reads back
  // unchanged.
  ok(fs_operation("write_text_file", {{"path", text}, {"contents", "\nthree\n"}, {"append", true}}, files));
  EXPECT_EQ(ok(fs_operation("read_text_file", {{"path", text}}, files)), "one\r\ntwo\nthree\n");
  EXPECT_EQ(ok(fs_operation("exists", {{"path", text}}, files)), true);
  EXPECT_EQ(ok(fs_operation("exists", {{"path", nested + "/none"}}, files)), false);

  // Opening the line reader answers an rid; each _next call yields one line, with \r\n or \n
  // ending it, and null at the end. The cap of 5 calls keeps a reader that never ends from hanging
  // the test.
  const Json rid = ok(fs_operation("read_text_file_lines", {{"path", text}}, files));
  std::vector<Json> lines;
  for (int i = 0; i < 5; ++i) {
    Json line = ok(fs_operation("read_text_file_lines_next", {{"rid", rid}}, files));
    lines.push_back(line);
    if (line.is_null()) break;
  }
  EXPECT_EQ(lines, (std::vector<Json>{"one", "two", "three", nullptr}));
  EXPECT_EQ(files.size(), 0u);  // the finished reader was closed

  // The blob holds a NUL and a 0xff byte, so read_file must carry bytes that are not text.
  ASSERT_TRUE(write_file_bytes(nested + "/blob.bin", std::string("\x00\x01\xff", 3)).ok());
  EXPECT_EQ(ok(fs_operation("read_file", {{"path", nested + "/blob.bin"}}, files)), "AAH/");

  testing::make_dir(nested + "/sub");
  // Entries come sorted by name: blob.bin, notes.txt, sub.
  const Json listing = ok(fs_operation("read_dir", {{"path", nested}}, files));
  ASSERT_EQ(listing.size(), 3u);
  EXPECT_EQ(listing[0]["name"], "blob.bin");
  EXPECT_EQ(listing[2]["name"], "sub");
  EXPECT_EQ(listing[2]["isDirectory"], true);
  EXPECT_EQ(listing[1]["isFile"], true);
}

TEST(PluginFs, OpenFilesWriteUntilClosed) {
  testing::TempDir dir;
  OpenFiles files;
  const std::string path = dir / "out.txt";
  const Json rid = ok(fs_operation("open", {{"path", path}, {"write", true}, {"create", true}}, files));
  // write takes its data as base64 and answers the number of bytes written: 5, the length of the
  // text read back below.
  EXPECT_EQ(ok(fs_operation("write", {{"rid", rid}, {"data", "aGVsbG8="}}, files)), 5);
  EXPECT_TRUE(files.close(rid.get<int64_t>()));
  // Once closed, the rid no longer names an open file, so writing through it fails.
  EXPECT_FALSE(fs_operation("write", {{"rid", rid}, {"data", "aGVsbG8="}}, files).ok());
  EXPECT_EQ(ok(fs_operation("read_text_file", {{"path", path}}, files)), "hello");
}

TEST(PluginFs, FailuresSayWhatFailed) {
  testing::TempDir dir;
  OpenFiles files;
  const std::string missing = dir / "missing.txt";
  const auto read = fs_operation("read_text_file", {{"path", missing}}, files);
  ASSERT_FALSE(read.ok());
  // The error names the action, the path and the system's reason.
  EXPECT_EQ(read.error(), "Failed to read " + missing + ": No such file or directory");
  EXPECT_FALSE(fs_operation("read_text_file", {{"path", dir.path()}}, files).ok());
  EXPECT_FALSE(fs_operation("write_text_file", {{"path", dir / "no/such/dir.txt"}, {"contents", ""}}, files).ok());
  // A missing argument is reported by its key name.
  EXPECT_EQ(fs_operation("read_text_file", Json::object(), files).error(), "missing required key path");
}

}  // namespace
}  // namespace corvanta
