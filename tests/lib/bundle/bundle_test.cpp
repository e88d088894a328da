/*
 * Tests the project bundle export end to end through handle_command. A fixture gives each test a
 * fresh data home and a temporary folder and creates one project. Tests add files as nodes, run
 * export_project_bundle and parse the JSON text it answers. The checks cover key order against the
 * contract lists, the include flags, base64 file content, and how folders, dot files, shared,
 * deleted, unreadable, FIFO and device paths are entered. Some tests call write_file_entry
 * directly with a hand-built FileNode, and a death test caps the address space of a child process.
 */
#include <fcntl.h>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contract/records.h"
#include "db/files/clock.h"
#include "lib/bundle/bundle.h"
#include "lib/commands/commands.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

using nlohmann::json;

// Decodes padded standard base64 with libsodium into a buffer as long as the text, which is enough
// because decoding never lengthens data. It then cuts the buffer to the reported length. Bad input
// records a non-fatal failure and still returns the cut buffer.
std::string decode_base64(const std::string& text) {
  std::string bytes(text.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.c_str(), text.size(),
                        nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    ADD_FAILURE() << "not base64: " << text.substr(0, 40);
  }
  bytes.resize(length);
  return bytes;
}

// ordered_json keeps keys in the order they were parsed, so the result shows the order in which
// the export wrote them.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Each test gets its own data home and temporary folder. SetUp creates the project that every
// helper adds to and exports.
class BundleExportTest : public ::testing::Test {
 protected:
  testing::DataHome home;
  testing::TempDir files;
  // Id of the project made in SetUp; add and the export helpers all use it.
  int64_t project = 0;

  void SetUp() override {
    project = call("create_project", R"({"payload":{"name":"P","description":"D"}})")["id"].get<int64_t>();
  }

  // Records a failure unless the answer is Ok. It returns the parsed answer, or null json when the
  // answer is not Ok, so the answer text is never parsed as JSON on failure.
  json call(std::string_view name, const std::string& args) {
    CommandAnswer answer = handle_command(name, args);
    EXPECT_EQ(answer.kind, CommandAnswer::Kind::Ok) << name << ": " << answer.text;
    return answer.kind == CommandAnswer::Kind::Ok ? json::parse(answer.text) : json();
  }

  // Adds a single node at the origin and returns the id of the first record in the answer array.
  int64_t add(const std::string& path) {
    json args = {{"payload", {{"projectId", project}, {"nodes", {{{"path", path}, {"posX", 0}, {"posY", 0}}}}}}};
    return call("add_nodes", args.dump())[0]["id"].get<int64_t>();
  }

  // Returns the raw text, so callers can parse it as ordered_json and keep the key order.
  std::string export_text(bool labels = true, bool tags = true, bool notes = true) {
    json args = {{"projectId", project}, {"includeLabels", labels}, {"includeTags", tags}, {"includeNotes", notes}};
    CommandAnswer answer = handle_command("export_project_bundle", args.dump());
    EXPECT_EQ(answer.kind, CommandAnswer::Kind::Ok) << answer.text;
    return answer.text;
  }

  json export_bundle(bool labels = true, bool tags = true, bool notes = true) {
    return json::parse(export_text(labels, tags, notes));
  }

  // Searches the files list by nodeId and returns null when no entry names the node, as happens
  // for a dot file.
  json file_entry(const json& bundle, int64_t node_id) {
    for (const json& entry : bundle["files"]) {
      if (entry["nodeId"] == node_id) return entry;
    }
    return nullptr;
  }
};

// One export with every flag on checks the top-level, project, node, relationship and file key
// orders. A second export with every flag off checks what those flags withhold.
TEST_F(BundleExportTest, MembersInOrderAndIncludeFlags) {
  testing::write_file(files / "a.txt", "a");
  testing::write_file(files / "b.txt", "b");
  const int64_t a = add(files / "a.txt");
  const int64_t b = add(files / "b.txt");
  call("update_project_notes", json{{"id", project}, {"notes", "project notes"}}.dump());
  call("update_node_notes_tags", json{{"id", a}, {"notes", "n"}, {"tags", "t"}}.dump());
  json relationship = {{"projectId", project}, {"sourceId", a}, {"targetId", b}, {"type", "Evidence for"},
                       {"bidirectional", false}, {"controlX", 0}, {"controlY", 0}, {"startDx", 0},
                       {"startDy", 0}, {"endDx", 0}, {"endDy", 0}};
  call("create_relationship", relationship.dump());

  // The timestamps taken around the export bound exportedAt, which counts milliseconds like
  // now_ms.
  const int64_t before = now_ms();
  auto full = nlohmann::ordered_json::parse(export_text());
  const int64_t after = now_ms();
  EXPECT_EQ(keys_of(full),
            (std::vector<std::string>{"version", "exportedAt", "project", "nodes", "relationships", "files"}));
  EXPECT_EQ(full["version"], 1);
  EXPECT_GE(full["exportedAt"].get<int64_t>(), before);
  EXPECT_LE(full["exportedAt"].get<int64_t>(), after);
  EXPECT_EQ(keys_of(full["project"]), (std::vector<std::string>{"name", "description", "notes", "zoom", "pan",
                                                                  "gridVisible", "createdAt", "updatedAt"}));
  EXPECT_EQ(full["project"]["notes"], "project notes");
  EXPECT_EQ(keys_of(full["nodes"][0]),
            (std::vector<std::string>{"id", "displayName", "fileName", "filePath", "fileType", "fileSize",
                                      "modifiedAt", "parentFolder", "generatedTag", "posX", "posY", "rotation",
                                      "createdAt", "updatedAt", "notes", "tags", "missing"}));
  EXPECT_EQ(full["nodes"][0]["id"], a);  // most recently updated first
  EXPECT_EQ(full["nodes"][0]["notes"], "n");
  EXPECT_EQ(full["nodes"][0]["tags"], "t");
  EXPECT_EQ(keys_of(full["relationships"][0]),
            (std::vector<std::string>{"id", "sourceId", "targetId", "type", "bidirectional", "controlX", "controlY",
                                      "startDx", "startDy", "endDx", "endDy", "generatedTag", "createdAt",
                                      "updatedAt"}));
  EXPECT_EQ(full["relationships"][0]["type"], "Evidence for");
  EXPECT_EQ(keys_of(full["files"][0]), (std::vector<std::string>{"nodeId", "path", "fileName", "isDir", "size",
                                                                   "modifiedAt", "contentBase64", "missing"}));
  // The two records written by hand as they stream follow the contract's key order too.
  EXPECT_EQ(keys_of(full), std::vector<std::string>(kProjectBundleKeys.begin(), kProjectBundleKeys.end()));
  EXPECT_EQ(keys_of(full["files"][0]), std::vector<std::string>(kBundleFileKeys.begin(), kBundleFileKeys.end()));

  // With every flag off, project notes and node notes and tags come out null while the description
  // stays. The relationship type becomes empty text, not null.
  json bare = export_bundle(false, false, false);
  EXPECT_TRUE(bare["project"]["notes"].is_null());
  EXPECT_EQ(bare["project"]["description"], "D");
  for (const json& node : bare["nodes"]) {
    EXPECT_TRUE(node["notes"].is_null());
    EXPECT_TRUE(node["tags"].is_null());
  }
  ASSERT_EQ(bare["relationships"].size(), 1u);
  EXPECT_EQ(bare["relationships"][0]["type"], "");
}

TEST_F(BundleExportTest, EmptyProjectHasEmptyLists) {
  json bundle = export_bundle();
  EXPECT_TRUE(bundle["nodes"].empty());
  EXPECT_TRUE(bundle["relationships"].empty());
  EXPECT_TRUE(bundle["files"].empty());
}

TEST_F(BundleExportTest, ContentIsStandardPaddedBase64OfTheWholeFile) {
  // Sizes around the padding cases and across the read chunk boundary.
  const std::vector<size_t> sizes = {0, 1, 2, 3, 4, 196607, 196608, 196609, 500001};
  std::vector<std::pair<int64_t, std::string>> expected;
  for (size_t size : sizes) {
    // Multiplying by 7, an odd number, steps through all 256 byte values, so the content includes
    // NUL and high bytes. Adding the size makes files of different sizes start at different bytes.
    std::string content(size, '\0');
    for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 7 + size) & 0xFF);
    std::string path = files / ("f" + std::to_string(size) + ".bin");
    testing::write_file(path, content);
    expected.emplace_back(add(path), content);
  }
  testing::write_file(files / "abc", "ab");
  const int64_t two_bytes = add(files / "abc");

  json bundle = export_bundle();
  for (const auto& [id, content] : expected) {
    json entry = file_entry(bundle, id);
    ASSERT_TRUE(entry.is_object());
    ASSERT_TRUE(entry["contentBase64"].is_string()) << content.size();
    // Padded base64 needs 4 characters for each started group of 3 bytes. For example, 196609
    // bytes give (196609 + 2) / 3 * 4 = 262148 characters.
    EXPECT_EQ(entry["contentBase64"].get<std::string>().size(), (content.size() + 2) / 3 * 4);
    EXPECT_EQ(decode_base64(entry["contentBase64"]), content) << content.size();
    EXPECT_EQ(entry["size"], content.size());
    EXPECT_EQ(entry["missing"], false);
    EXPECT_EQ(entry["isDir"], false);
  }
  EXPECT_EQ(file_entry(bundle, two_bytes)["contentBase64"], "YWI=");
  EXPECT_EQ(file_entry(bundle, expected[0].first)["contentBase64"], "");  // empty file: empty text, not null
}

// Four nodes give only three entries. The dot file gets none, and the two nodes on one path each
// get their own entry with equal content.
TEST_F(BundleExportTest, DotFilesFoldersAndSharedPaths) {
  testing::write_file(files / ".hidden", "h");
  testing::make_dir(files / "folder");
  testing::write_file(files / "shared.txt", "same");
  const int64_t hidden = add(files / ".hidden");
  const int64_t folder = add(files / "folder");
  const int64_t first = add(files / "shared.txt");
  const int64_t second = add(files / "shared.txt");

  json bundle = export_bundle();
  EXPECT_EQ(bundle["nodes"].size(), 4u);
  EXPECT_EQ(bundle["files"].size(), 3u);
  EXPECT_TRUE(file_entry(bundle, hidden).is_null());

  json dir = file_entry(bundle, folder);
  EXPECT_EQ(dir["isDir"], true);
  EXPECT_TRUE(dir["contentBase64"].is_null());
  EXPECT_EQ(dir["missing"], false);
  // A folder has null content but still reports an integer size.
  EXPECT_TRUE(dir["size"].is_number_integer());

  EXPECT_EQ(decode_base64(file_entry(bundle, first)["contentBase64"]), "same");
  EXPECT_EQ(file_entry(bundle, second)["contentBase64"], file_entry(bundle, first)["contentBase64"]);
}

// file_name is blanked straight in the database, which checks that an empty stored name does not
// drop the entry.
TEST_F(BundleExportTest, EmptyFileNameStillGetsAnEntry) {
  testing::write_file(files / "x", "");
  const int64_t node = add(files / "x");
  {
    Connection db = home.connect_or_die();
    ASSERT_TRUE(db.exec(("UPDATE nodes SET file_name = '' WHERE id = " + std::to_string(node)).c_str()));
  }
  json entry = file_entry(export_bundle(), node);
  ASSERT_TRUE(entry.is_object());
  EXPECT_EQ(entry["fileName"], "");
}

// The file is removed after it was added. Its entry keeps the 5 bytes and the 42000 ms
// modification time stored then, marks the file missing and gives null content.
TEST_F(BundleExportTest, DeletedFileKeepsStoredFacts) {
  testing::write_file(files / "gone.txt", "12345");
  testing::set_mtime_ms(files / "gone.txt", 42000);
  const int64_t node = add(files / "gone.txt");
  std::filesystem::remove(files / "gone.txt");

  json bundle = export_bundle();
  EXPECT_EQ(bundle["nodes"][0]["missing"], true);
  json entry = file_entry(bundle, node);
  EXPECT_EQ(entry["missing"], true);
  EXPECT_EQ(entry["isDir"], false);
  EXPECT_TRUE(entry["contentBase64"].is_null());
  EXPECT_EQ(entry["size"], 5);
  EXPECT_EQ(entry["modifiedAt"], 42000);
}

TEST_F(BundleExportTest, FifoGetsNoContentAndDoesNotHang) {
  const std::string fifo = files / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  testing::set_mtime_ms(fifo, 7000);
  const int64_t node = add(fifo);

  // The export runs on another thread, so a blocking open on the FIFO shows up as a timeout
  // instead of hanging the suite.
  auto running = std::async(std::launch::async, [this] { return export_text(); });
  if (running.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    // Release an export stuck in open() so the suite can go on, then fail.
    int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    running.wait();
    FAIL() << "the export blocked on a FIFO";
  }
  json entry = file_entry(json::parse(running.get()), node);
  EXPECT_EQ(entry["missing"], true);
  EXPECT_TRUE(entry["contentBase64"].is_null());
  EXPECT_EQ(entry["isDir"], false);
  EXPECT_EQ(entry["modifiedAt"], 7000);  // examined, only not read
}

// A file that the mode forbids reading is marked missing with null content, yet the 6-byte size
// stored when it was added stays.
TEST_F(BundleExportTest, UnreadableByPermissionIsMissing) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file whatever its mode";
  testing::write_file(files / "locked.txt", "secret");
  const int64_t node = add(files / "locked.txt");
  ASSERT_EQ(chmod((files / "locked.txt").c_str(), 0), 0);
  json entry = file_entry(export_bundle(), node);
  EXPECT_EQ(entry["missing"], true);
  EXPECT_TRUE(entry["contentBase64"].is_null());
  EXPECT_EQ(entry["size"], 6);
}

TEST(BundleFileEntry, PseudoFileReportingNoSizeGivesEmptyContent) {
  // The process's own memory image: a regular file of size 0 whose reading would fail
  // at offset 0, where nothing is mapped. Only the reported size is read.
  const std::string path = "/proc/self/mem";
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) GTEST_SKIP() << "no " << path;
  FileNode node;
  node.id = 5;
  node.file_path = path;
  node.file_name = "mem";
  std::string text;
  JsonWriter out(text);
  // The writer appends one entry object to text, which is then parsed on its own.
  write_file_entry(out, node);
  json entry = json::parse(text);
  EXPECT_EQ(entry["missing"], false);
  EXPECT_EQ(entry["contentBase64"], "");
  EXPECT_EQ(entry["nodeId"], 5);
}

// A sparse file of 1 TiB, or false when the file system cannot hold one.
bool make_sparse_tib(const std::string& path) {
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Truncating up to 2^40 bytes gives a file that long without writing any data. A failure means
  // the file system cannot hold such a file.
  const bool sized = ::ftruncate(fd, off_t{1} << 40) == 0;
  ::close(fd);
  return sized;
}

// Runs in a child process whose address space is capped 1 GiB above its current size:
// a file that cannot be held marks only its own entry, and a pseudo-file that never ends
// is read only as far as its reported size. The failure, if any, goes to stderr.
int export_beside_what_cannot_be_held() {
  testing::DataHome home;
  testing::TempDir files;
  const std::string sparse = files / "huge.bin";
  const std::string pagemap = files / "pagemap";
  // Writes the reason to stderr and yields exit code 1 for the caller to return.
  auto failed = [](const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    return 1;
  };
  if (!make_sparse_tib(sparse)) return failed("no sparse file");
  // A link to the process's pagemap gives a pseudo-file. Its entry is expected to be present with
  // empty content.
  if (symlink("/proc/self/pagemap", pagemap.c_str()) != 0) return failed("no link");
  testing::write_file(files / "small.txt", "small");
  auto project = json::parse(handle_command("create_project", R"({"payload":{"name":"P"}})").text)["id"];
  json nodes = json::array();
  for (const std::string& path : {sparse, pagemap, files / "small.txt"}) {
    nodes.push_back({{"path", path}, {"posX", 0}, {"posY", 0}});
  }
  CommandAnswer added = handle_command("add_nodes", json{{"payload", {{"projectId", project}, {"nodes", nodes}}}}.dump());
  if (added.kind != CommandAnswer::Kind::Ok) return failed(added.text);

  // The first field of statm is the program's total size in pages. The cap below is that many
  // bytes plus 1 GiB, far short of the 1 TiB file.
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  if (pages <= 0) return failed("no statm");
  rlimit cap{};
  cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (1u << 30);
  // The cap is set only after the nodes are stored, so only the export runs under it.
  if (setrlimit(RLIMIT_AS, &cap) != 0) return failed("no cap");

  json args = {{"projectId", project}, {"includeLabels", true}, {"includeTags", true}, {"includeNotes", true}};
  CommandAnswer answer = handle_command("export_project_bundle", args.dump());
  if (answer.kind != CommandAnswer::Kind::Ok) return failed("export failed: " + answer.text);
  json bundle = json::parse(answer.text);
  if (bundle["files"].size() != 3) return failed("not three entries");
  for (const json& entry : bundle["files"]) {
    const std::string path = entry["path"];
    // Expected per path: the sparse file is missing with null content but keeps its 1 TiB size,
    // the pagemap link is present with empty content, and the small file carries its full base64
    // content.
    const bool as_expected =
        path == sparse    ? entry["missing"] == true && entry["contentBase64"].is_null() &&
                                entry["size"] == (int64_t{1} << 40)
        : path == pagemap ? entry["missing"] == false && entry["contentBase64"] == ""
                          : entry["missing"] == false && entry["contentBase64"] == "c21hbGw=";
    if (!as_expected) return failed("unexpected entry " + entry.dump());
  }
  return 0;
}

TEST(BundleDeathTest, OneFileTooLargeToHoldMarksOnlyItself) {
  // The threadsafe style starts the child by running the test binary again, so the child does not
  // inherit the threads of earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  {
    // Probing the temporary file system first means a system without sparse files skips this test
    // instead of failing it.
    testing::TempDir probe;
    if (!make_sparse_tib(probe / "huge.bin")) GTEST_SKIP() << "the temporary file system holds no 1 TiB file";
  }
  // _exit passes the helper's result on as the exit code and skips exit handlers in the child.
  EXPECT_EXIT(_exit(export_beside_what_cannot_be_held()), ::testing::ExitedWithCode(0), "");
}

// /dev/zero is a character device, and its entry is expected to be missing with null content.
TEST(BundleFileEntry, DeviceIsNeverRead) {
  FileNode node;
  node.id = 1;
  node.file_path = "/dev/zero";  // would never end if it were read to the end
  node.file_name = "zero";
  std::string text;
  JsonWriter out(text);
  write_file_entry(out, node);
  json entry = json::parse(text);
  EXPECT_EQ(entry["missing"], true);
  EXPECT_TRUE(entry["contentBase64"].is_null());
}

}  // namespace
}  // namespace corvanta
