/*
 * Drives TempFile, and the writes built on it (write_whole_file and fs_operation's
 * write_text_file), through failures. These are a process killed part-way, leftover named
 * temporary files, a destination that appears before commit, a file size limit and a full disk.
 * The crash tests fork and let the child kill itself with SIGKILL, so no destructor or cleanup
 * runs, and the parent then inspects the folder. Each test checks that the destination keeps its
 * old bytes and that only the files it expects remain.
 */
#include "lib/page_access/temp_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "lib/page_access/plugin_fs.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

using testing::contents;
using testing::names_in;

// Runs `body` in a child process, which must end it by die(), as a write killed part-way.
void die() { ::raise(SIGKILL); }
// A body that returns instead of dying reaches _exit(1), and a setup failure inside it exits with
// 2. Either way the parent's SIGKILL assertion fails.
void killed_part_way(const std::function<void()>& body) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    body();
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// After 1 MiB was appended through create(), the folder holds no extra entry. So the data had no
// name there, and the old destination is untouched.
TEST(TempFile, AWriteKilledPartWayLeavesNothing) {
  testing::TempDir dir;
  const std::string path = dir / "export.bin";
  testing::write_file(path, "before");
  killed_part_way([&] {
    Result<std::unique_ptr<TempFile>> file = TempFile::create({.path = path});
    if (!file || !(*file)->append(std::string(1 << 20, 'x')).ok()) ::_exit(2);
    die();
  });
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"export.bin"});
  EXPECT_EQ(contents(path), "before");
}

TEST(TempFile, NamedWritesWorkAndTheirLeftoversGoWithTheNextWrite) {
  testing::TempDir dir;
  const std::string path = dir / "export.bin";
  // Where a file cannot be nameless, a killed write leaves its named file...
  killed_part_way([&] {
    Result<std::unique_ptr<TempFile>> file = TempFile::create_named({.path = path});
    if (!file || !(*file)->append("partial").ok()) ::_exit(2);
    die();
  });
  std::vector<std::string> left = names_in(dir.path());
  ASSERT_EQ(left.size(), 1u);
  // The single leftover is named after the destination, with a leading dot and a ".part" ending.
  EXPECT_TRUE(left[0].starts_with(".export.bin.") && left[0].ends_with(".part")) << left[0];
  // ...beside look-alikes that are no temporary file of it, which are never touched.
  const std::vector<std::string> kept = {".export.bin.0123456789abcdeg.part", ".export.bin.part",
                                         ".other.bin.0123456789abcdef.part", "export.bin.0123456789abcdef.part"};
  for (const std::string& name : kept) testing::write_file(dir / name, "kept");
  // A live write of the destination holds its named file; the next write removes only the
  // leftover.
  Result<std::unique_ptr<TempFile>> live = TempFile::create_named({.path = path});
  ASSERT_TRUE(live.ok());
  ASSERT_TRUE((*live)->append("live").ok());
  // This write removes the killed write's leftover but must spare live's named file, which is
  // still in use.
  ASSERT_TRUE(write_whole_file({.path = path}, "whole").ok());
  EXPECT_EQ(contents(path), "whole");
  std::vector<std::string> expected = kept;
  expected.push_back("export.bin");
  expected.push_back((*live)->temporary_name());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);
  // The live write still ends well, named, and leaves nothing of its own.
  ASSERT_TRUE((*live)->commit().ok());
  EXPECT_EQ(contents(path), "live");
  // create_new through create_named also commits a destination that did not exist, and it leaves
  // no .part file.
  Result<std::unique_ptr<TempFile>> fresh = TempFile::create_named({.path = dir / "new.bin", .create_new = true});
  ASSERT_TRUE(fresh.ok());
  ASSERT_TRUE((*fresh)->append("new").ok());
  ASSERT_TRUE((*fresh)->commit().ok());
  EXPECT_EQ(contents(dir / "new.bin"), "new");
  expected = kept;
  expected.push_back("export.bin");
  expected.push_back("new.bin");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);
}

TEST(TempFile, ANamelessNewFileNeverReplacesOne) {
  testing::TempDir dir;
  const std::string path = dir / "new.bin";
  Result<std::unique_ptr<TempFile>> file = TempFile::create({.path = path, .create_new = true});
  ASSERT_TRUE(file.ok());
  EXPECT_EQ((*file)->temporary_name(), "");  // this test folder's file system has nameless files
  ASSERT_TRUE((*file)->append("mine").ok());
  // Another writer creates the destination between append and commit. With create_new, commit must
  // fail and leave that file alone.
  testing::write_file(path, "someone else's");
  const Status committed = (*file)->commit();
  ASSERT_FALSE(committed.ok());
  EXPECT_EQ(committed.error(), "Failed to write " + path + ": File exists");
  EXPECT_EQ(contents(path), "someone else's");
  // Dropping the TempFile discards its nameless data, so only the other writer's file remains.
  file->reset();
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"new.bin"});
}

TEST(TempFile, AFailedAppendLeavesTheFileAtItsOldLength) {
  // A disk that fills part-way through: the file size limit stops the append at 64 KiB.
  testing::TempDir dir;
  const std::string path = dir / "log.txt";
  testing::write_file(path, "old line\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Ignoring SIGXFSZ makes the write past RLIMIT_FSIZE fail with "File too large" instead of
  // killing the child. The limit applies only in the child. Exit 0 means exactly that failure, 4
  // any other result and 3 a failed setrlimit.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    OpenFiles files;
    const Result<nlohmann::json> appended = fs_operation(
        "write_text_file", {{"path", path}, {"contents", std::string(200 * 1024, 'x')}, {"append", true}}, files);
    ::_exit(!appended.ok() && appended.error() == "Failed to write " + path + ": File too large" ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // 9 is the length of "old line\n". The partial append must be undone rather than left at 64 KiB.
  EXPECT_EQ(std::filesystem::file_size(path), 9u);
  EXPECT_EQ(contents(path).substr(0, 16), "old line\n");
}

// A small file system of its own, where the machine allows mounting one.
class SmallDisk {
 public:
  // Mounting needs privilege. When it fails, mounted_ stays false and the test skips. MNT_DETACH
  // unmounts even while something on the disk is still open.
  explicit SmallDisk(const std::string& at) : at_(at) {
    std::filesystem::create_directories(at);
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

// The 256 KiB tmpfs cannot take 1 MiB, so both the append and the whole-file replace run out of
// space part-way. Each must report the error, keep the old contents, and leave no temporary file
// behind.
TEST(TempFile, AFullDiskLeavesEveryFileAsItWas) {
  testing::TempDir dir;
  const SmallDisk disk(dir / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string log = dir / "disk/log.txt";
  const std::string image = dir / "disk/image.png";
  testing::write_file(log, "old line\n");
  testing::write_file(image, "the old picture");
  OpenFiles files;
  const std::string big(1024 * 1024, 'x');
  const Result<nlohmann::json> appended =
      fs_operation("write_text_file", {{"path", log}, {"contents", big}, {"append", true}}, files);
  ASSERT_FALSE(appended.ok());
  EXPECT_EQ(appended.error(), "Failed to write " + log + ": No space left on device");
  EXPECT_EQ(std::filesystem::file_size(log), 9u);
  const Status replaced = write_whole_file({.path = image}, big);
  ASSERT_FALSE(replaced.ok());
  EXPECT_EQ(replaced.error(), "Failed to write " + image + ": No space left on device");
  EXPECT_EQ(contents(image), "the old picture");
  EXPECT_EQ(names_in(dir / "disk"), (std::vector<std::string>{"image.png", "log.txt"}));
}

}  // namespace
}  // namespace corvanta
