#include "lib/page_access/plugin_fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "support/test_support.h"

namespace corvanta {
namespace {

using Json = nlohmann::json;

Json ok(Result<Json> result) {
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
  return result.ok() ? *result : Json();
}

TEST(PluginFs, WritesReadsAndListsFiles) {
  testing::TempDir dir;
  OpenFiles files;
  const std::string nested = dir / "exports/2024";
  EXPECT_FALSE(fs_operation("mkdir", {{"path", nested}}, files).ok());  // parent missing
  ok(fs_operation("mkdir", {{"path", nested}, {"recursive", true}}, files));
  ok(fs_operation("mkdir", {{"path", nested}, {"recursive", true}}, files));  // already there is fine

  const std::string text = nested + "/notes.txt";
  ok(fs_operation("write_text_file", {{"path", text}, {"contents", "one\r\ntwo"}}, files));
  ok(fs_operation("write_text_file", {{"path", text}, {"contents", "\nthree\n"}, {"append", true}}, files));
  EXPECT_EQ(ok(fs_operation("read_text_file", {{"path", text}}, files)), "one\r\ntwo\nthree\n");
  EXPECT_EQ(ok(fs_operation("exists", {{"path", text}}, files)), true);
  EXPECT_EQ(ok(fs_operation("exists", {{"path", nested + "/none"}}, files)), false);

  const Json rid = ok(fs_operation("read_text_file_lines", {{"path", text}}, files));
  std::vector<Json> lines;
  for (int i = 0; i < 5; ++i) {
    Json line = ok(fs_operation("read_text_file_lines_next", {{"rid", rid}}, files));
    lines.push_back(line);
    if (line.is_null()) break;
  }
  EXPECT_EQ(lines, (std::vector<Json>{"one", "two", "three", nullptr}));
  EXPECT_EQ(files.size(), 0u);  // the finished reader was closed

  testing::write_file(nested + "/blob.bin", std::string("\x00\x01\xff", 3));
  EXPECT_EQ(ok(fs_operation("read_file", {{"path", nested + "/blob.bin"}}, files)), "AAH/");

  testing::make_dir(nested + "/sub");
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
  EXPECT_EQ(ok(fs_operation("write", {{"rid", rid}, {"data", "aGVsbG8="}}, files)), 5);
  EXPECT_TRUE(files.close(rid.get<int64_t>()));
  EXPECT_FALSE(fs_operation("write", {{"rid", rid}, {"data", "aGVsbG8="}}, files).ok());
  EXPECT_EQ(ok(fs_operation("read_text_file", {{"path", path}}, files)), "hello");
}

TEST(PluginFs, FailuresSayWhatFailed) {
  testing::TempDir dir;
  OpenFiles files;
  const std::string missing = dir / "missing.txt";
  const auto read = fs_operation("read_text_file", {{"path", missing}}, files);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "Failed to read " + missing + ": No such file or directory");
  EXPECT_FALSE(fs_operation("read_text_file", {{"path", dir.path()}}, files).ok());
  EXPECT_FALSE(fs_operation("write_text_file", {{"path", dir / "no/such/dir.txt"}, {"contents", ""}}, files).ok());
  EXPECT_EQ(fs_operation("read_text_file", Json::object(), files).error(), "missing required key path");
}

// A body of `size` bytes counting up from 0, handed out in chunks of at most `chunk`.
struct CountingBody {
  uint64_t size;
  size_t chunk;
  uint64_t sent = 0;
  Result<size_t> operator()(char* buffer, size_t capacity) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>({capacity, chunk, size - sent}));
    for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>((sent + i) & 0xff);
    sent += n;
    return n;
  }
};

TEST(PluginFs, StreamsABodyIntoAFile) {
  testing::TempDir dir;
  const std::string path = dir / "export.bin";
  testing::write_file(path, std::string(10000, 'x'));  // an older, longer file is replaced
  CountingBody body{3 * 1024 * 1024 + 17, 100 * 1024};
  ASSERT_TRUE(write_file_stream(path, 0, -1, std::ref(body), kMaxWriteFileBytes).ok());
  std::ifstream in(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(written.size(), body.size);
  for (size_t i = 0; i < written.size(); ++i) {
    if (static_cast<unsigned char>(written[i]) != (i & 0xff)) FAIL() << "byte " << i;
  }
  CountingBody empty{0, 1};
  ASSERT_TRUE(write_file_stream(path, 0, 0, std::ref(empty), kMaxWriteFileBytes).ok());
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(PluginFs, StreamingRefusesBodiesOverTheLimit) {
  EXPECT_EQ(kMaxWriteFileBytes, 2147483648u);
  testing::TempDir dir;
  const std::string kept = dir / "kept.bin";
  testing::write_file(kept, "old");
  // A declared length over the limit is refused before the file is touched or a byte read.
  CountingBody unread{10, 10};
  const Status declared = write_file_stream(kept, 0, int64_t{kMaxWriteFileBytes} + 1, std::ref(unread), kMaxWriteFileBytes);
  ASSERT_FALSE(declared.ok());
  EXPECT_EQ(declared.error(), "Failed to write " + kept + ": the file would be larger than the limit of 2147483648 bytes");
  EXPECT_EQ(unread.sent, 0u);
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");

  // An undeclared body is cut off once it passes the limit (a small one here).
  const struct {
    uint64_t size;
    bool ok;
  } sizes[] = {{4096, true}, {4097, false}};
  for (const auto& c : sizes) {
    CountingBody body{c.size, 1000};
    const Status status = write_file_stream(dir / "limited.bin", 0, -1, std::ref(body), 4096);
    EXPECT_EQ(status.ok(), c.ok) << c.size;
    EXPECT_EQ(std::filesystem::file_size(dir / "limited.bin"), c.ok ? c.size : 0u) << c.size;
    if (!c.ok) {
      EXPECT_EQ(status.error(),
                "Failed to write " + (dir / "limited.bin") + ": the file would be larger than the limit of 4096 bytes");
    }
  }
  const auto broken = [](char*, size_t) -> Result<size_t> { return fail("the connection closed"); };
  EXPECT_EQ(write_file_stream(dir / "broken.bin", 0, -1, broken, 4096).error(),
            "Failed to write " + (dir / "broken.bin") + ": the connection closed");
  CountingBody some{1, 1};
  EXPECT_FALSE(write_file_stream(dir / "no/such/dir.bin", 0, -1, std::ref(some), 4096).ok());
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Hands out the bytes of a text in pieces of at most `chunk`.
struct TextBody {
  std::string text;
  size_t chunk = 3;
  size_t sent = 0;
  Result<size_t> operator()(char* buffer, size_t capacity) {
    const size_t n = std::min({capacity, chunk, text.size() - sent});
    std::copy_n(text.data() + sent, n, buffer);
    sent += n;
    return n;
  }
};

Status write_chunk(const std::string& path, uint64_t offset, const std::string& text, uint64_t limit = 16) {
  TextBody body{text};
  return write_file_stream(path, offset, static_cast<int64_t>(text.size()), std::ref(body), limit);
}

TEST(PluginFs, LaterChunksAppendAtTheFilesEnd) {
  testing::TempDir dir;
  const std::string path = dir / "chunks.bin";
  testing::write_file(path, "an older, longer file");
  ASSERT_TRUE(write_chunk(path, 0, "abcd").ok());
  ASSERT_TRUE(write_chunk(path, 4, "efgh").ok());
  ASSERT_TRUE(write_chunk(path, 8, "ij").ok());
  EXPECT_EQ(contents(path), "abcdefghij");
  // A new first chunk starts the file over.
  ASSERT_TRUE(write_chunk(path, 0, "xy").ok());
  EXPECT_EQ(contents(path), "xy");
}

TEST(PluginFs, AFaultyChunkIsRefusedAndEmptiesTheFile) {
  testing::TempDir dir;
  const std::string path = dir / "chunks.bin";
  const struct {
    const char* what;
    uint64_t offset;
    std::string body;
    int64_t declared;  // -2: the body's own length
    std::string error;
  } cases[] = {
      {"a lost chunk", 8, "ijkl", -2, ": the chunk starts at byte 8 but the file holds 4 bytes"},
      {"a chunk sent again", 2, "cd", -2, ": the chunk starts at byte 2 but the file holds 4 bytes"},
      {"an append past the limit, declared", 4, std::string(13, 'z'), -2,
       ": the file would be larger than the limit of 16 bytes"},
      {"an append past the limit, undeclared", 4, std::string(13, 'z'), -1,
       ": the file would be larger than the limit of 16 bytes"},
      {"a body cut short", 4, "ef", 4, ": the body ended after 2 of 4 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(write_chunk(path, 0, "abcd").ok());
    TextBody body{c.body};
    const int64_t declared = c.declared == -2 ? static_cast<int64_t>(c.body.size()) : c.declared;
    const Status status = write_file_stream(path, c.offset, declared, std::ref(body), 16);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "Failed to write " + path + c.error);
    EXPECT_EQ(contents(path), "");
  }
  // A later chunk never makes the file its first chunk should have made.
  const std::string missing = dir / "missing.bin";
  EXPECT_EQ(write_chunk(missing, 4, "efgh").error(), "Failed to write " + missing + ": No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(PluginFs, ChunksFillAFileUpToTheLimitExactly) {
  testing::TempDir dir;
  const std::string path = dir / "full.bin";
  ASSERT_TRUE(write_chunk(path, 0, std::string(10, 'a')).ok());
  ASSERT_TRUE(write_chunk(path, 10, std::string(6, 'b')).ok());
  EXPECT_EQ(contents(path), std::string(10, 'a') + std::string(6, 'b'));
  EXPECT_FALSE(write_chunk(path, 16, "c").ok());
  EXPECT_EQ(contents(path), "");
}

}  // namespace
}  // namespace corvanta
