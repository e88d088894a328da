/*
 * Tests install_release, which puts new bytes in place of a program's executable file inside a
 * real temporary folder. The tests cover four cases: the new program runs and keeps the old mode,
 * a descriptor opened before the install still reads the old bytes, an unwritable folder leaves
 * everything unchanged, and a target that is missing or a directory is refused.
 */
#include "lib/updater/install.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "release_tools.h"

namespace corvanta::updater {
namespace {

using testing::read_whole;
using testing::run_program;
using testing::TempDir;
using testing::write_file;

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type bits. A
// failed stat leaves info zeroed, so it answers 0.
mode_t mode_of(const std::string& path) {
  struct stat info{};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(Install, ReplacesTheExecutableKeepingItsMode) {
  TempDir dir;
  const std::string program = dir / "corvanta";
  write_file(program, "#!/bin/sh\necho old\n");
  chmod(program.c_str(), 0751);
  const Status installed = install_release(program, "#!/bin/sh\necho new\n");
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(mode_of(program), 0751u);
  std::string printed;
  // Running the file checks both that the execute bits survived and that the contents are the new
  // script.
  EXPECT_EQ(run_program({program}, &printed), 0);
  EXPECT_EQ(printed, "new\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"corvanta"});  // nothing staged is left behind
}

TEST(Install, AProgramStillRunningKeepsItsOldFile) {
  // The rename leaves an open copy untouched: the running program is never half overwritten.
  TempDir dir;
  const std::string program = dir / "corvanta";
  write_file(program, "old contents");
  const int open_copy = open(program.c_str(), O_RDONLY);
  ASSERT_TRUE(install_release(program, "new contents").ok());
  char buffer[32] = {};
  // 12 is the length of "old contents". The old descriptor still reads all of it after the
  // install.
  ASSERT_EQ(read(open_copy, buffer, sizeof buffer), 12);
  close(open_copy);
  EXPECT_EQ(std::string(buffer), "old contents");
  EXPECT_EQ(read_whole(program), "new contents");
}

TEST(Install, AFolderThatCannotBeWrittenChangesNothing) {
  TempDir dir;
  // Lets the unprivileged child reach bin. Then 0555 on bin takes away the right to create or
  // rename entries in it.
  chmod(dir.path().c_str(), 0755);
  const std::string folder = dir / "bin";
  testing::make_dir(folder);
  const std::string program = folder + "/corvanta";
  write_file(program, "old contents");
  chmod(program.c_str(), 0755);
  chmod(folder.c_str(), 0555);
  // Root may write any folder, so the install runs as an ordinary user in a child process.
  int answer[2];
  ASSERT_EQ(pipe(answer), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(answer[0]);
    // If the child cannot drop root it exits with 2, which the parent's exit status check rejects.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const Status installed = install_release(program, "new contents");
    const std::string text = installed.ok() ? "installed" : installed.error();
    (void)!write(answer[1], text.data(), text.size());
    _exit(0);
  }
  // The parent must close its own write end, or read would never see end-of-file after the child
  // exits.
  close(answer[1]);
  std::string error;
  char buffer[512];
  for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) error.append(buffer, static_cast<size_t>(n));
  close(answer[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // rfind(..., 0) == 0 checks the message starts with this prefix, whatever error text follows it.
  EXPECT_EQ(error.rfind("the program's folder " + folder + " cannot be written: ", 0), 0u) << error;
  EXPECT_EQ(read_whole(program), "old contents");
  EXPECT_EQ(mode_of(program), 0755u);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"corvanta"});
  chmod(folder.c_str(), 0755);
}

// A missing path fails while reading the executable, and a directory is refused with a message
// naming it as the executable. The directory itself must survive.
TEST(Install, RefusesATargetThatIsNoFile) {
  TempDir dir;
  const struct {
    std::string target;
    const char* error_start;
  } cases[] = {
      {dir / "missing", "cannot read the program's executable "},
      {dir.path(), "the program's executable "},
  };
  for (const auto& c : cases) {
    const Status installed = install_release(c.target, "new");
    ASSERT_FALSE(installed.ok()) << c.target;
    EXPECT_EQ(installed.error().rfind(c.error_start, 0), 0u) << installed.error();
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

}  // namespace
}  // namespace corvanta::updater
