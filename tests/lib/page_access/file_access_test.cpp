// The page's file calls as the bridge runs them, with inputs that are not plain files or
// that move under the call: each answers promptly with its result or a clear error.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "lib/app/app_config.h"
#include "lib/page_access/plugin_access.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

using Json = nlohmann::json;

// Sets up a temp root holding a home folder with Downloads and a folder outside it, and builds the
// main window's authority. files_ keeps open-file state, such as read ids, between calls.
class FileAccess : public ::testing::Test {
 protected:
  FileAccess() : authority_(main_window_capability()) {
    testing::make_dir(home_ + "/Downloads");
    testing::make_dir(outside_);
  }

  // Each call goes through run_page_fs_call for window main, with the fixture's variables and
  // files_, so chunked and line-by-line reads find their handles on later calls.
  Result<Json> call(const std::string& operation, const Json& args) {
    return run_page_fs_call(authority_, "main", operation, args, vars_, files_);
  }

  // The call's answer, or a failure when it is still running after a few seconds (a FIFO
  // that waits for a writer). A stuck call is released by opening the FIFO's other end.
  Result<Json> prompt_call(const std::string& operation, const Json& args, const std::string& fifo = {}) {
    // The call runs on its own thread so that a blocking call can be detected. A std::async future
    // waits for its thread when destroyed, so even the failure path returns only after the call
    // ends, which keeps the by-reference captures valid.
    auto answer = std::async(std::launch::async, [&] { return call(operation, args); });
    if (answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return answer.get();
    ADD_FAILURE() << operation << " of " << args.dump() << " did not answer";
    if (!fifo.empty()) {
      // Opening the FIFO read-write gives it a writer, which releases a call blocked in open
      // waiting for one.
      const int other = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
      // The descriptor is closed only after the call has returned, so the writer stays present
      // until then.
      answer.wait();
      ::close(other);
    }
    return fail("no answer");
  }

  testing::TempDir root_;
  // These paths are built from root_, which is declared first, and declaration order sets the
  // order in which members are initialised. The constructor body's make_dir calls run after all of
  // them.
  const std::string home_ = root_ / "home";
  const std::string outside_ = root_ / "outside";
  const PathVariables vars_{home_, home_ + "/Downloads"};
  const CapabilityAuthority authority_;
  OpenFiles files_;
};

TEST_F(FileAccess, OnlyRegularFilesWithinTheLimitAreOpened) {
  const std::string fifo = home_ + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socket_path = home_ + "/sock";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // snprintf cuts the path to fit sun_path and always ends it with a NUL.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // 2 GiB and one byte, taking no room on the disk.
  const std::string big = home_ + "/big.bin";
  testing::write_file(big);
  // Extending the file by truncate makes it sparse, one byte over kMaxReadFileBytes.
  ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(kMaxReadFileBytes + 1)), 0);

  const std::string not_regular = "is not a regular file";
  const std::string over_limit = "holds 2147483649 bytes, more than the limit of 2147483648 bytes";
  struct Case {
    std::string operation;
    Json args;
    std::string error;
  };
  std::vector<Case> cases;
  // Each kind of non-regular input is tried with every read and open variant, chunked or not, and
  // with or without append.
  for (const std::string& input : {fifo, socket_path, std::string("/dev/zero"), std::string("/dev/urandom")}) {
    for (const char* operation : {"read_file", "read_text_file"}) {
      cases.push_back({operation, {{"path", input}}, input + " " + not_regular});
      cases.push_back({operation, {{"path", input}, {"chunked", true}}, input + " " + not_regular});
    }
    cases.push_back({"open", {{"path", input}}, input + " " + not_regular});
    cases.push_back({"open", {{"path", input}, {"append", true}}, input + " " + not_regular});
  }
  for (const std::string& input : {fifo, socket_path}) {
    cases.push_back({"read_text_file_lines", {{"path", input}}, input + " " + not_regular});
    cases.push_back({"write_text_file", {{"path", input}, {"contents", "x"}, {"append", true}}, input + " " + not_regular});
  }
  for (const char* operation : {"read_file", "read_text_file"}) {
    cases.push_back({operation, {{"path", big}}, over_limit});
    cases.push_back({operation, {{"path", big}, {"chunked", true}}, over_limit});
  }
  for (const Case& c : cases) {
    // Every case passes the FIFO, so whichever call gets stuck can be released.
    const Result<Json> answer = prompt_call(c.operation, c.args, fifo);
    ASSERT_FALSE(answer.ok()) << c.operation << " " << c.args.dump() << " answered " << answer->dump();
    EXPECT_NE(answer.error().find(c.error), std::string::npos) << c.operation << " " << c.args.dump() << ": " << answer.error();
  }
  // No refused call leaves a handle behind in files_.
  EXPECT_EQ(files_.size(), 0u);
  ::close(listener);
}

TEST_F(FileAccess, LargeFilesComeInChunksOfTheWholeFile) {
  const std::string path = home_ + "/large.bin";
  // The file holds two full chunks plus 5 bytes, which is why exactly three answers are expected
  // below: the first answer and two further rid calls.
  std::string bytes(2 * kReadChunkBytes + 5, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) >> 3);
  testing::write_file(path, bytes);

  // A file this large is refused as a whole read, with a hint to read it chunked.
  const Result<Json> whole = call("read_file", {{"path", path}});
  ASSERT_FALSE(whole.ok());
  EXPECT_NE(whole.error().find("read it with \"chunked\""), std::string::npos) << whole.error();

  const Result<Json> first = call("read_file", {{"path", path}, {"chunked", true}});
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ((*first)["size"], bytes.size());
  const auto decoded = [](const Json& data) {
    gsize length = 0;
    guchar* raw = g_base64_decode(data.get<std::string>().c_str(), &length);
    std::string out(reinterpret_cast<const char*>(raw), length);
    g_free(raw);
    return out;
  };
  std::string received = decoded((*first)["data"]);
  // The first answer carries size, data and rid. Follow-up calls pass only the rid and receive a
  // bare base64 string.
  const Json rid = (*first)["rid"];
  ASSERT_TRUE(rid.is_number_integer());
  int answers = 1;
  // Capping the answers at 10 keeps a read that never ends from looping forever.
  while (received.size() < bytes.size() && answers < 10) {
    const Result<Json> next = call("read_file", {{"rid", rid}});
    ASSERT_TRUE(next.ok()) << next.error();
    ASSERT_TRUE(next->is_string());
    ++answers;
    received += decoded(*next);
  }
  EXPECT_TRUE(received == bytes);
  EXPECT_EQ(answers, 3);
  EXPECT_EQ(files_.size(), 0u);  // the last chunk ended the read and freed the file
  // Once the read has ended, its rid is unknown.
  EXPECT_FALSE(call("read_file", {{"rid", rid}}).ok());

  // A small file fits the first answer, with nothing left open.
  testing::write_file(home_ + "/small.txt", "one line");
  const Result<Json> small = call("read_text_file", {{"path", home_ + "/small.txt"}, {"chunked", true}});
  ASSERT_TRUE(small.ok()) << small.error();
  // A file that fits one chunk comes back whole, with a null rid, so nothing stays open.
  EXPECT_EQ(*small, (Json{{"size", 8}, {"rid", nullptr}, {"data", "b25lIGxpbmU="}}));
}

TEST_F(FileAccess, ASealedReadLeavesTheWholeFileInASealedMemoryFile) {
  const std::string path = home_ + "/whole.bin";
  std::string bytes(kReadChunkBytes + 7, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) >> 3);
  testing::write_file(path, bytes);

  // A sealed read answers with size, sealed and rid but no data, and leaves the whole file as a
  // memory file in files_.
  const Result<Json> read = call("read_file", {{"path", path}, {"chunked", true}, {"sealed", true}});
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ((*read)["size"], bytes.size());
  EXPECT_EQ((*read)["sealed"], true);
  EXPECT_FALSE(read->contains("data"));
  // Taken once; what was taken holds the file and can be neither changed nor resized.
  UniqueFd sealed = files_.take_sealed((*read)["rid"].get<int64_t>());
  ASSERT_TRUE(sealed);
  // take_sealed removes the entry, so a second take gives an empty handle and files_ is left
  // empty.
  EXPECT_FALSE(files_.take_sealed((*read)["rid"].get<int64_t>()));
  EXPECT_EQ(files_.size(), 0u);
  std::string copy(bytes.size() + 1, '\0');
  // Asking for one byte more than the file shows the memory file holds exactly the file's bytes.
  EXPECT_EQ(::pread(sealed.get(), copy.data(), copy.size(), 0), static_cast<ssize_t>(bytes.size()));
  copy.resize(bytes.size());
  EXPECT_TRUE(copy == bytes);
  // Neither writing nor resizing succeeds on the sealed handle.
  EXPECT_EQ(::pwrite(sealed.get(), "x", 1, 0), -1);
  EXPECT_NE(::ftruncate(sealed.get(), 1), 0);

  // A chunked read's id is no sealed file.
  const Result<Json> chunked = call("read_file", {{"path", path}, {"chunked", true}});
  ASSERT_TRUE(chunked.ok()) << chunked.error();
  // take_sealed leaves a chunked read's entry in place, so files_ still holds it.
  EXPECT_FALSE(files_.take_sealed((*chunked)["rid"].get<int64_t>()));
  EXPECT_EQ(files_.size(), 1u);
}

// Swaps `link` between two targets as fast as it can, each swap one atomic rename.
class LinkSwapper {
 public:
  // The link points inside before the thread starts. Each round removes any leftover .next, points
  // .next at the other target and renames it over the link, so the link always exists and always
  // points at one of the two targets.
  LinkSwapper(std::string link, std::string inside, std::string outside)
      : link_(std::move(link)), inside_(std::move(inside)), outside_(std::move(outside)) {
    ::symlink(inside_.c_str(), link_.c_str());
    thread_ = std::thread([this] {
      const std::string next = link_ + ".next";
      // out starts true, so the first swap points the link outside.
      for (bool out = true; !stop_; out = !out) {
        ::unlink(next.c_str());
        ::symlink((out ? outside_ : inside_).c_str(), next.c_str());
        ::rename(next.c_str(), link_.c_str());
      }
    });
  }
  // stop_ is atomic so the loop sees the request, and join waits for the last rename to finish.
  ~LinkSwapper() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::string link_, inside_, outside_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(FileAccess, ALinkSwappedDuringTheCallNeverReachesOutsideTheScope) {
  testing::make_dir(home_ + "/folder");
  testing::write_file(home_ + "/folder/inside-entry");
  testing::write_file(outside_ + "/outside-entry");
  testing::write_file(home_ + "/inside.txt", "inside line\n");
  testing::write_file(outside_ + "/secret.txt", "secret line\n");
  const std::string folder_link = home_ + "/folder-link";
  const std::string text_link = home_ + "/text-link";
  LinkSwapper folders(folder_link, home_ + "/folder", outside_);
  LinkSwapper texts(text_link, home_ + "/inside.txt", outside_ + "/secret.txt");

  // The judge for opener.open_path is built once and reused for every judge_path call in the loop.
  const PathJudge opener = scope_judge(authority_, "main", "opener", "open_path", text_link, vars_);
  int listed = 0, read = 0, opened = 0;
  for (int i = 0; i < 3000; ++i) {
    // A listing may fail when a swap lands mid-call, but one that succeeds must show only the
    // inside folder's entries.
    if (Result<Json> listing = call("read_dir", {{"path", folder_link}}); listing) {
      ++listed;
      for (const Json& entry : *listing) ASSERT_NE(entry["name"], "outside-entry") << "listed " << outside_;
    }
    // read_text_file_lines answers with a rid, and its first line must be the inside file's. The
    // rid is closed so files_ does not grow over the 3000 rounds.
    if (Result<Json> rid = call("read_text_file_lines", {{"path", text_link}}); rid) {
      const Result<Json> line = call("read_text_file_lines_next", {{"rid", *rid}});
      ASSERT_TRUE(line.ok()) << line.error();
      ASSERT_EQ(*line, "inside line");
      ++read;
      files_.close(rid->get<int64_t>());
    }
    // Whenever the judge admits the link, the real path it reports is the inside file.
    if (Result<JudgedPath> judged = judge_path(text_link, opener, "open"); judged) {
      ASSERT_EQ(judged->real, home_ + "/inside.txt");
      ++opened;
    }
  }
  // The swaps really raced the calls: some calls landed inside.
  EXPECT_GT(listed, 0);
  EXPECT_GT(read, 0);
  EXPECT_GT(opened, 0);
}

// Chunked page writes as the bytes channel runs them: each chunk admitted, then written
// where the judge admits what the write really opened.
class ChunkedWrites : public FileAccess {
 protected:
  // The body callback hands out text in pieces no larger than each buffer, tracking how much has
  // gone. Every chunk is admitted afresh by admit_write_chunk before write_file_stream runs with
  // the judge that admission returned.
  Result<uint64_t> send(const std::string& path, const std::string& beneath, uint64_t offset, bool last,
                        uint64_t write, const std::string& text) {
    Result<PathJudge> judge = admit_write_chunk(home_writes_, "main", path, beneath, vars_);
    if (!judge) return std::move(judge).take_error();
    size_t sent = 0;
    const ReadChunk body = [&](char* buffer, size_t capacity) -> Result<size_t> {
      const size_t n = std::min(capacity, text.size() - sent);
      std::copy_n(text.data() + sent, n, buffer);
      sent += n;
      return n;
    };
    // write is 0 for a first chunk, and later chunks pass the value the first send returned. last
    // marks the chunk that finishes the write.
    const FileChunk chunk{.target = {.path = path, .create_new = false, .beneath = beneath},
                          .write = write,
                          .offset = offset,
                          .last = last,
                          .declared_length = static_cast<int64_t>(text.size())};
    return write_file_stream(pending_, chunk, body, kMaxWriteFileBytes, *judge);
  }

  std::vector<std::string> names_in(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string refusal(const std::string& path) const {
    return "forbidden path: " + path + " is outside the allowed scope of fs.write_file";
  }

  // Writes may land anywhere in the home folder, and nowhere else.
  const CapabilityAuthority home_writes_{
      Capability{.window_label = "main",
                 .operations = {{"fs", "write_file", ScopeKind::Path, {"$HOME/**"}}},
                 .general = {}}};
  // Holds writes whose last chunk has not yet come.
  PendingWrites pending_;
};

TEST_F(ChunkedWrites, AFolderLinkSwappedDuringTheWritesNeverGetsAFileOutsideTheScope) {
  testing::make_dir(home_ + "/folder");
  const std::string link = home_ + "/folder-link";
  LinkSwapper swapper(link, home_ + "/folder", outside_);
  int written = 0;
  for (int i = 0; i < 1500; ++i) {
    // Every other write must also stay below the link's folder.
    const std::string beneath = i % 2 == 0 ? "" : link;
    const std::string path = link + "/export-" + std::to_string(i) + ".bin";
    const Result<uint64_t> opened = send(path, beneath, 0, false, 0, "abcd");
    // The second chunk is sent only if the first was admitted, and a write counts only when both
    // chunks succeed.
    if (opened && send(path, beneath, 4, true, *opened, "efgh")) ++written;
    // The outside folder is checked after every round, failed rounds included, so not even a
    // partial file may appear there.
    ASSERT_EQ(names_in(outside_), std::vector<std::string>{}) << "written outside by write " << i;
  }
  // The swaps really raced the writes: some landed inside.
  EXPECT_GT(written, 0);
  // Each finished write leaves one file in the real folder and a failed one leaves none, so the
  // count matches exactly.
  EXPECT_EQ(names_in(home_ + "/folder").size(), static_cast<size_t>(written));
}

TEST_F(ChunkedWrites, AWriteLandsNowhereItsFolderReallyLiesOutsideTheScope) {
  ASSERT_EQ(::symlink(outside_.c_str(), (home_ + "/out-link").c_str()), 0);
  testing::make_dir(home_ + "/moving");
  testing::make_dir(home_ + "/moving-below");
  const struct {
    const char* what;
    std::string folder;
    bool beneath;          // the write must also stay below the folder
    std::string moved_to;  // where the folder goes after the first chunk; empty: it stays
  } cases[] = {
      {"its folder is a link to a folder outside", home_ + "/out-link", false, ""},
      {"the folder to stay below is a link to a folder outside", home_ + "/out-link", true, ""},
      {"its folder is moved outside between the chunks", home_ + "/moving", false, outside_ + "/moving"},
      {"the folder to stay below is moved outside between the chunks", home_ + "/moving-below", true,
       outside_ + "/moving-below"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.folder + "/export.bin";
    const std::string beneath = c.beneath ? c.folder : "";
    // The first chunk is admitted or refused before any move happens.
    const Result<uint64_t> opened = send(path, beneath, 0, false, 0, "abcd");
    if (c.moved_to.empty()) {
      ASSERT_FALSE(opened.ok());
      EXPECT_EQ(opened.error(), refusal(path));
    } else {
      ASSERT_TRUE(opened.ok()) << opened.error();
      // Moving the folder after the first chunk makes the last chunk's folder really lie outside.
      ASSERT_EQ(::rename(c.folder.c_str(), c.moved_to.c_str()), 0);
      const Result<uint64_t> last = send(path, beneath, 4, true, *opened, "efgh");
      ASSERT_FALSE(last.ok());
      EXPECT_EQ(last.error(), refusal(path));
      // The refused last chunk leaves nothing behind in the moved folder, not even the first
      // chunk's bytes.
      EXPECT_EQ(names_in(c.moved_to), std::vector<std::string>{});
    }
    // No unfinished write stays pending after any case, whether it was refused at the first or the
    // last chunk.
    EXPECT_EQ(pending_.size(), 0u);
  }
  // Only the two moved folders reached the outside, with no files in them.
  EXPECT_EQ(names_in(outside_), (std::vector<std::string>{"moving", "moving-below"}));
}

}  // namespace
}  // namespace corvanta
