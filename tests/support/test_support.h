/*
 * Test helpers on the POSIX file system. TempDir makes a unique folder under the system temp
 * directory and removes it, with everything inside, when destroyed. The free functions write,
 * read, list and time-stamp files. DataHome points XDG_DATA_HOME at its own TempDir for its
 * lifetime, so a database opened through connect lives in that folder.
 */
#pragma once
// Small fixtures for tests: a private temporary folder that is also the data home.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "db/sqlite/database.h"

namespace corvanta::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvanta-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, which is why it gets pattern.data(), and answers the
    // created folder's path.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    // Gives the owner full permissions first, so a folder a test made unreadable or unwritable can
    // still be removed; errors are ignored because a destructor cannot report them.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // A plain string join with no normalizing: dir / "a/b" gives the folder path followed by /a/b.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void write_file(const std::string& path, const std::string& content = "") {
  // Creates or truncates the file; the default content leaves it empty.
  std::ofstream(path, std::ios::binary) << content;
}

// A file's bytes, whole.
inline std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a folder holds, by name: a temporary file left behind shows up here.
inline std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  // Sorted, so comparisons do not depend on the order the directory lists entries in.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

inline void make_dir(const std::string& path) { std::filesystem::create_directories(path); }

// Sets access and modification times alike: 1500 ms gives 1 s and 500000000 ns. A symbolic link is
// stamped itself, not its target.
inline void set_mtime_ms(const std::string& path, int64_t ms) {
  timespec times[2];
  times[0].tv_sec = ms / 1000;
  times[0].tv_nsec = (ms % 1000) * 1000000;
  times[1] = times[0];
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// A test whose database lives in its own data home.
class DataHome {
 public:
  // setenv's last argument overwrites any existing value; the destructor unsets the variable.
  DataHome() { setenv("XDG_DATA_HOME", dir_.path().c_str(), 1); }
  ~DataHome() { unsetenv("XDG_DATA_HOME"); }
  const TempDir& dir() const { return dir_; }
  std::string db_path() const { return dir_ / "corvanta/corvanta.db"; }
  // Aborts the whole test program when connect fails, instead of reporting a test failure.
  Connection connect_or_die() {
    auto db = corvanta::connect();
    if (!db) std::abort();
    return std::move(db).value();
  }

 private:
  TempDir dir_;
};

}  // namespace corvanta::testing
