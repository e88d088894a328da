/*
 * Tests the fs plugin operations run through fs_operation, with OpenFiles holding line readers and
 * open handles between calls. It also tests write_file_stream, which reads a body through a
 * callback into a temporary file kept in PendingWrites between chunks; only the last chunk puts
 * that file in the destination's place. Chunks of one write are tied together by the id that the
 * first chunk answers. Each later chunk names that id and must start where the file ends. A
 * failing chunk ends the write, drops it from PendingWrites and leaves the destination as it was.
 * The last test covers write_kept_answer, which writes JSON text indented after a path check.
 */
#include "lib/page_access/plugin_fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "support/test_support.h"

namespace corvanta {
namespace {

using Json = nlohmann::json;

// Records a failure carrying the error text and returns null JSON, so a chain of checks keeps
// going after one call fails.
Json ok(Result<Json> result) {
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
  return result.ok() ? *result : Json();
}

TEST(PluginFs, WritesReadsAndListsFiles) {
  testing::TempDir dir;
  OpenFiles files;
  const std::string nested = dir / "exports/2024";
  // Without recursive the parent must already exist; recursive mkdir of a folder that is already
  // there succeeds.
  EXPECT_FALSE(fs_operation("mkdir", {{"path", nested}}, files).ok());  // parent missing
  ok(fs_operation("mkdir", {{"path", nested}, {"recursive", true}}, files));
  ok(fs_operation("mkdir", {{"path", nested}, {"recursive", true}}, files));  // already there is fine

  const std::string text = nested + "/notes.txt";
  ok(fs_operation("write_text_file", {{"path", text}, {"contents", "one\r\ntwo"}}, files));
  ok(fs_operation("write_text_file", {{"path", text}, {"contents", "\nthree\n"}, {"append", true}}, files));
  // The CRLF written first and the appended text come back byte for byte, so neither write changes
  // line endings.
  EXPECT_EQ(ok(fs_operation("read_text_file", {{"path", text}}, files)), "one\r\ntwo\nthree\n");
  EXPECT_EQ(ok(fs_operation("exists", {{"path", text}}, files)), true);
  EXPECT_EQ(ok(fs_operation("exists", {{"path", nested + "/none"}}, files)), false);

  // read_text_file_lines answers a resource id, and each _next call returns one line until null.
  // Both "\r\n" and "\n" end a line, and the final newline yields no empty line. The loop stops at
  // five calls, so a reader that never ends cannot hang the test.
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
  // read_file answers base64: the bytes 00 01 ff regroup into the 6-bit values 0, 0, 7 and 63,
  // which encode as "AAH/".
  EXPECT_EQ(ok(fs_operation("read_file", {{"path", nested + "/blob.bin"}}, files)), "AAH/");

  testing::make_dir(nested + "/sub");
  // Here the entries come back in name order (blob.bin, notes.txt, sub), each with its isFile and
  // isDirectory flags.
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
  // write takes base64 data and answers the bytes written: "aGVsbG8=" decodes to "hello", so the
  // answer is 5. Once files.close has run, the rid is unknown and the write fails.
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
  // Errors name the action, the path and the system's message. A missing argument gives "missing
  // required key path" with no such prefix.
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
  // Byte i of the body is i & 0xff, so the written file can be checked byte by byte. Each call is
  // capped by capacity, by chunk and by what remains.
  Result<size_t> operator()(char* buffer, size_t capacity) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>({capacity, chunk, size - sent}));
    for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>((sent + i) & 0xff);
    sent += n;
    return n;
  }
};

// Builds a chunk for a plain destination: no createNew, no beneath folder, and declared -1 meaning
// the length is not declared.
FileChunk chunk_of(const std::string& path, uint64_t offset = 0, bool last = true, int64_t declared = -1,
                   uint64_t write = 0) {
  return FileChunk{.target = {.path = path, .create_new = false, .beneath = {}},
                   .write = write,
                   .offset = offset,
                   .last = last,
                   .declared_length = declared};
}

using testing::contents;
using testing::names_in;

TEST(PluginFs, StreamsABodyIntoAFile) {
  testing::TempDir dir;
  PendingWrites pending;
  const std::string path = dir / "export.bin";
  testing::write_file(path, std::string(10000, 'x'));  // an older, longer file is replaced
  // The body is 3145745 bytes handed out at most 102400 at a time, so it takes at least 31 calls,
  // the last one partial.
  CountingBody body{3 * 1024 * 1024 + 17, 100 * 1024};
  ASSERT_TRUE(write_file_stream(pending, chunk_of(path), std::ref(body), kMaxWriteFileBytes).ok());
  const std::string written = contents(path);
  // The size check shows that no tail of the older 10000-byte file survives: it was replaced, not
  // overwritten in place.
  ASSERT_EQ(written.size(), body.size);
  for (size_t i = 0; i < written.size(); ++i) {
    if (static_cast<unsigned char>(written[i]) != (i & 0xff)) FAIL() << "byte " << i;
  }
  CountingBody empty{0, 1};
  // A declared length of 0 with an empty body writes an empty file.
  ASSERT_TRUE(write_file_stream(pending, chunk_of(path, 0, true, 0), std::ref(empty), kMaxWriteFileBytes).ok());
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"export.bin"});
  EXPECT_EQ(pending.size(), 0u);
}

TEST(PluginFs, StreamingRefusesBodiesOverTheLimit) {
  // The limit is 2 GiB, and the error text below quotes it in bytes.
  EXPECT_EQ(kMaxWriteFileBytes, 2147483648u);
  testing::TempDir dir;
  PendingWrites pending;
  const std::string kept = dir / "kept.bin";
  testing::write_file(kept, "old");
  // A declared length over the limit is refused before the file is touched or a byte read.
  CountingBody unread{10, 10};
  // One byte over the limit is declared, so unread.sent stays 0 and kept.bin keeps "old".
  const auto declared = write_file_stream(pending, chunk_of(kept, 0, true, int64_t{kMaxWriteFileBytes} + 1),
                                          std::ref(unread), kMaxWriteFileBytes);
  ASSERT_FALSE(declared.ok());
  EXPECT_EQ(declared.error(), "Failed to write " + kept + ": the file would be larger than the limit of 2147483648 bytes");
  EXPECT_EQ(unread.sent, 0u);
  EXPECT_EQ(contents(kept), "old");

  // An undeclared body is cut off once it passes the limit (a small one here), and the
  // file written before it stays whole.
  const struct {
    uint64_t size;
    bool ok;
  } sizes[] = {{4096, true}, {4097, false}};
  for (const auto& c : sizes) {
    CountingBody body{c.size, 1000};
    const auto status = write_file_stream(pending, chunk_of(dir / "limited.bin"), std::ref(body), 4096);
    EXPECT_EQ(status.ok(), c.ok) << c.size;
    EXPECT_EQ(std::filesystem::file_size(dir / "limited.bin"), 4096u) << c.size;
    if (!c.ok) {
      EXPECT_EQ(status.error(),
                "Failed to write " + (dir / "limited.bin") + ": the file would be larger than the limit of 4096 bytes");
    }
  }
  // A body callback that fails ends the write, and its message follows the "Failed to write
  // <path>: " prefix.
  const auto broken = [](char*, size_t) -> Result<size_t> { return fail("the connection closed"); };
  EXPECT_EQ(write_file_stream(pending, chunk_of(dir / "broken.bin"), broken, 4096).error(),
            "Failed to write " + (dir / "broken.bin") + ": the connection closed");
  CountingBody some{1, 1};
  EXPECT_FALSE(write_file_stream(pending, chunk_of(dir / "no/such/dir.bin"), std::ref(some), 4096).ok());
  // Neither broken.bin nor any temporary file is left behind, nor anything from the write into a
  // missing folder.
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"kept.bin", "limited.bin"}));
  EXPECT_EQ(pending.size(), 0u);
}

// Hands out the bytes of a text in pieces of at most `chunk`; fails after them when
// `then_fail` is set, as a connection that drops mid-body.
struct TextBody {
  std::string text;
  size_t chunk = 3;
  bool then_fail = false;
  size_t sent = 0;
  Result<size_t> operator()(char* buffer, size_t capacity) {
    // With then_fail set, the call after the last byte fails instead of returning 0, as a
    // connection that drops before the body ends.
    if (sent == text.size() && then_fail) return fail("the connection closed");
    const size_t n = std::min({capacity, chunk, text.size() - sent});
    std::copy_n(text.data() + sent, n, buffer);
    sent += n;
    return n;
  }
};

// One write of a file in chunks, as the page sends it: the first chunk's answer is the id
// that every later chunk names.
struct ChunkedWrite {
  PendingWrites& pending;
  std::string path;
  uint64_t id = 0;
  // Each send declares the text's own length and names the current id; the id from the first
  // successful answer is kept for later sends. The limit defaults to 16 bytes.
  Result<uint64_t> send(uint64_t offset, const std::string& text, bool last, uint64_t limit = 16) {
    TextBody body{text};
    Result<uint64_t> answer = write_file_stream(
        pending, chunk_of(path, offset, last, static_cast<int64_t>(text.size()), id), std::ref(body), limit);
    if (answer.ok() && id == 0) id = *answer;
    return answer;
  }
};

TEST(PluginFs, ChunksGoToATemporaryFileThatTheLastPutsInTheFilesPlace) {
  testing::TempDir dir;
  PendingWrites pending;
  const std::string path = dir / "chunks.bin";
  testing::write_file(path, "an older, longer file");
  ::chmod(path.c_str(), 0600);
  // A reader of the older file keeps reading it whole: it is replaced, never rewritten.
  std::ifstream reader(path, std::ios::binary);
  ChunkedWrite write{pending, path};
  const Result<uint64_t> first = write.send(0, "abcd", false);
  ASSERT_TRUE(first.ok());
  EXPECT_NE(*first, 0u);  // an unfinished write answers its id
  EXPECT_EQ(*write.send(4, "efgh", false), *first);
  EXPECT_EQ(contents(path), "an older, longer file");
  // The temporary file has no name while it is written: a killed write leaves nothing.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"chunks.bin"});
  EXPECT_EQ(*write.send(8, "ij", true), 0u);  // a finished write answers no id
  EXPECT_EQ(contents(path), "abcdefghij");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "an older, longer file");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"chunks.bin"});
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(pending.size(), 0u);

  // A fresh file has what the umask leaves of 0644.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_TRUE((ChunkedWrite{pending, dir / "fresh.bin"}.send(0, "new", true).ok()));
  EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(dir / "fresh.bin").permissions()), 0644 & ~mask);
}

// Each row starts both writes, then ends them in the given order; after each end the destination
// holds the whole of the write that just ended.
TEST(PluginFs, TwoWritesOfOneFileNeverMix) {
  // Two writes of one destination, interleaved: each runs in its own temporary file, and
  // the destination is whole after each last chunk, holding the write that ended last.
  const struct {
    const char* what;
    bool a_ends_first;
    std::string after_first_end;
    std::string after_both;
  } orders[] = {
      {"A ends first", true, "aaaaAAAA", "bbbbBBBB"},
      {"B ends first", false, "bbbbBBBB", "aaaaAAAA"},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order.what);
    testing::TempDir dir;
    PendingWrites pending;
    const std::string path = dir / "shared.bin";
    ChunkedWrite a{pending, path};
    ChunkedWrite b{pending, path};
    ASSERT_TRUE(a.send(0, "aaaa", false).ok());
    ASSERT_TRUE(b.send(0, "bbbb", false).ok());
    // Two writes of one destination get distinct ids, so each write's chunks reach only its own
    // temporary file.
    EXPECT_NE(a.id, b.id);
    ChunkedWrite& first = order.a_ends_first ? a : b;
    ChunkedWrite& second = order.a_ends_first ? b : a;
    ASSERT_TRUE(first.send(4, order.a_ends_first ? "AAAA" : "BBBB", true).ok());
    EXPECT_EQ(contents(path), order.after_first_end);
    ASSERT_TRUE(second.send(4, order.a_ends_first ? "BBBB" : "AAAA", true).ok());
    EXPECT_EQ(contents(path), order.after_both);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"shared.bin"});
    EXPECT_EQ(pending.size(), 0u);
  }
}

TEST(PluginFs, AChunkOnlyLandsInTheWriteItNames) {
  testing::TempDir dir;
  PendingWrites pending;
  const std::string path = dir / "a.bin";
  const std::string other = dir / "b.bin";
  ChunkedWrite a{pending, path};
  ASSERT_TRUE(a.send(0, "aaaa", false).ok());
  // A chunk of another file that names this write is refused and ends it.
  ChunkedWrite wrong{pending, other, a.id};
  EXPECT_EQ(wrong.send(4, "bbbb", true).error(),
            "Failed to write " + other + ": write " + std::to_string(a.id) + " is of another file");
  // The refused chunk also ends write a, so its destination is never made either.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(other));
  // A chunk that names no write or an unknown one never starts one.
  EXPECT_EQ((ChunkedWrite{pending, path}.send(4, "aaaa", true).error()),
            "Failed to write " + path + ": the chunk starts at byte 4 but names no write");
  EXPECT_EQ((ChunkedWrite{pending, path, 999}.send(4, "aaaa", true).error()),
            "Failed to write " + path + ": no write 999 is waiting for a chunk");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{});
  EXPECT_EQ(pending.size(), 0u);
}

TEST(PluginFs, AWriteGivenUpByItsPageIsDroppedWhenAnotherOpens) {
  testing::TempDir dir;
  PendingWrites pending;
  const auto start = PendingWrites::Clock::now();
  Result<std::unique_ptr<TempFile>> abandoned = TempFile::create({.path = dir / "a.bin"});
  ASSERT_TRUE(abandoned.ok());
  const uint64_t id = pending.open(std::move(*abandoned), start);
  Result<std::unique_ptr<TempFile>> fresh = TempFile::create({.path = dir / "b.bin"});
  ASSERT_TRUE(fresh.ok());
  pending.open(std::move(*fresh), start + PendingWrites::kIdleLimit);
  EXPECT_EQ(pending.size(), 2u);  // not idle for longer than the limit yet
  Result<std::unique_ptr<TempFile>> later = TempFile::create({.path = dir / "c.bin"});
  ASSERT_TRUE(later.ok());
  pending.open(std::move(*later), start + PendingWrites::kIdleLimit + std::chrono::seconds(1));
  EXPECT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending.take(id), nullptr);
}

TEST(PluginFs, AFaultyChunkEndsTheWriteAndLeavesTheFileAsItWas) {
  testing::TempDir dir;
  PendingWrites pending;
  const std::string path = dir / "chunks.bin";
  testing::write_file(path, "the file before");
  const struct {
    const char* what;
    uint64_t offset;
    std::string body;
    int64_t declared;  // -2: the body's own length
    bool then_fail;
    bool last;
    // Every row first sends "abcd" as a chunk that is not the last, so the file holds 4 bytes and
    // a correct next chunk starts at byte 4. For example, 13 bytes at offset 4 make 17, over the
    // limit of 16, and a declared 4 with "ef" ends after 2 bytes.
    std::string error;
  } cases[] = {
      {"a lost chunk", 8, "ijkl", -2, false, false, ": the chunk starts at byte 8 but the file holds 4 bytes"},
      {"a chunk sent again", 2, "cd", -2, false, false, ": the chunk starts at byte 2 but the file holds 4 bytes"},
      {"an append past the limit, declared", 4, std::string(13, 'z'), -2, false, true,
       ": the file would be larger than the limit of 16 bytes"},
      {"an append past the limit, undeclared", 4, std::string(13, 'z'), -1, false, true,
       ": the file would be larger than the limit of 16 bytes"},
      {"a body cut short", 4, "ef", 4, false, true, ": the body ended after 2 of 4 bytes"},
      {"a body handed over empty", 4, "", 4, false, true, ": the body ended after 0 of 4 bytes"},
      {"a body that cannot be read to its end", 4, "ef", -1, true, true, ": the connection closed"},
      {"a last chunk that cannot be read to its end", 4, "efgh", -1, true, true, ": the connection closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChunkedWrite write{pending, path};
    ASSERT_TRUE(write.send(0, "abcd", false).ok());
    TextBody body{c.body, 3, c.then_fail};
    // -2 becomes the body's real length, and -1 is passed through to mean no declared length.
    const int64_t declared = c.declared == -2 ? static_cast<int64_t>(c.body.size()) : c.declared;
    const auto status =
        write_file_stream(pending, chunk_of(path, c.offset, c.last, declared, write.id), std::ref(body), 16);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "Failed to write " + path + c.error);
    EXPECT_EQ(contents(path), "the file before");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"chunks.bin"});
    EXPECT_EQ(pending.size(), 0u);
    // The write is over: its next chunk finds nothing to continue.
    EXPECT_EQ(write.send(4, "efgh", true).error(),
              "Failed to write " + path + ": no write " + std::to_string(write.id) + " is waiting for a chunk");
  }
  // A first chunk whose body comes empty though it declares bytes makes no file.
  const std::string missing = dir / "missing.bin";
  TextBody empty{""};
  // The first chunk declares 5 bytes but the body comes empty, so no file appears at missing.bin.
  EXPECT_EQ(write_file_stream(pending, chunk_of(missing, 0, true, 5), std::ref(empty), 16).error(),
            "Failed to write " + missing + ": the body ended after 0 of 5 bytes");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// With a limit of 16, 10 + 6 bytes fill the file exactly. One byte more is refused and the whole
// write is dropped, so nothing is left at the path.
TEST(PluginFs, ChunksFillAFileUpToTheLimitExactly) {
  testing::TempDir dir;
  PendingWrites pending;
  const std::string path = dir / "full.bin";
  ChunkedWrite over{pending, path};
  ASSERT_TRUE(over.send(0, std::string(10, 'a'), false).ok());
  ASSERT_TRUE(over.send(10, std::string(6, 'b'), false).ok());
  EXPECT_FALSE(over.send(16, "c", true).ok());
  EXPECT_FALSE(std::filesystem::exists(path));
  ChunkedWrite exact{pending, path};
  ASSERT_TRUE(exact.send(0, std::string(10, 'a'), false).ok());
  ASSERT_TRUE(exact.send(10, std::string(6, 'b'), true).ok());
  EXPECT_EQ(contents(path), std::string(10, 'a') + std::string(6, 'b'));
}

TEST(PluginFs, WholeTextWritesReplaceTheFileOnlyWhenDone) {
  testing::TempDir dir;
  OpenFiles files;
  const std::string path = dir / "notes.txt";
  testing::write_file(path, "before");
  std::ifstream reader(path, std::ios::binary);
  ok(fs_operation("write_text_file", {{"path", path}, {"contents", "after"}}, files));
  EXPECT_EQ(contents(path), "after");
  // write_text_file goes through a replacement too: a reader opened before it still reads the old
  // contents.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "before");  // replaced, not rewritten
  // A folder in the way is refused at the rename: it stays, and nothing is left beside it.
  testing::make_dir(dir / "folder");
  testing::write_file(dir / "folder/inside.txt", "kept");
  const auto refused = fs_operation("write_text_file", {{"path", dir / "folder"}, {"contents", "x"}}, files);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Failed to write " + (dir / "folder") + ": Is a directory");
  EXPECT_EQ(contents(dir / "folder/inside.txt"), "kept");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"folder", "notes.txt"}));
}

// write_kept_answer parses the answer and writes it with two-space indentation, so 2.0 comes out
// as 2. Its third argument checks the path: admit_every_path() lets it through.
TEST(PluginFs, AKeptAnswerIsWrittenIndentedAndOnlyWhenWhole) {
  testing::TempDir dir;
  const std::string path = dir / "project.corvanta";
  testing::write_file(path, "before");
  // Long enough to leave in several pieces.
  const std::string content(3 << 20, 'Q');
  const std::string answer = R"({"version":1,"files":[{"n":2.0,"contentBase64":")" + content + R"("}]})";
  ASSERT_TRUE(write_kept_answer(path, answer, admit_every_path()));
  EXPECT_EQ(contents(path), "{\n  \"version\": 1,\n  \"files\": [\n    {\n      \"n\": 2,\n      \"contentBase64\": \"" +
                                content + "\"\n    }\n  ]\n}");

  // Text that is not JSON, a refused folder: the file stays as it was and nothing is left beside it.
  testing::write_file(path, "before");
  const Status broken = write_kept_answer(path, "{\"files\":[", admit_every_path());
  ASSERT_FALSE(broken);
  // The text `{"files":[` is 10 bytes long, so the parse fails at its end.
  EXPECT_EQ(broken.error(), "Failed to write " + path + ": invalid JSON at byte 10");
  // A refusing path check returns its own error without the "Failed to write" prefix, and the file
  // is left untouched.
  const Status refused = write_kept_answer(path, answer, [](const std::string&) { return Status(fail("refused")); });
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "refused");
  EXPECT_EQ(contents(path), "before");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"project.corvanta"}));
  // The page's own call names a kept answer only through the bridge.
  OpenFiles files;
  // With no "contents" key the call fails; a "kept" token passed by the page does not stand in for
  // it.
  EXPECT_FALSE(fs_operation("write_text_file", {{"path", path}, {"kept", "token"}}, files).ok());
}

}  // namespace
}  // namespace corvanta
