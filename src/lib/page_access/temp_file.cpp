#include "lib/page_access/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace corvanta {
namespace {

// Keeps ".<name>.<16 hex digits>.part" within the 255 bytes a file name may have.
constexpr size_t kKeptNameBytes = 200;

std::string kept_name(const std::string& name) {
  if (name.size() <= kKeptNameBytes) return name;
  size_t end = kKeptNameBytes;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;  // not inside a character
  return name.substr(0, end);
}

std::string random_hex() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  static const char digits[] = "0123456789abcdef";
  uint64_t value = generator();
  std::string out(16, '0');
  for (char& c : out) {
    c = digits[value & 0xf];
    value >>= 4;
  }
  return out;
}

std::string temporary_name_for(const std::string& name) { return "." + kept_name(name) + "." + random_hex() + ".part"; }

// Whether `entry` is a name temporary_name_for gives `name`.
bool is_temporary_name_of(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + kept_name(name) + ".";
  const std::string suffix = ".part";
  if (entry.size() != prefix.size() + 16 + suffix.size()) return false;
  if (entry.compare(0, prefix.size(), prefix) != 0) return false;
  if (entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  for (size_t i = prefix.size(); i < prefix.size() + 16; ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Removes what killed writes of `name` left in the folder. A live write holds a lock on its
// file for as long as it runs, in this process or another, so only what nobody holds goes.
void remove_leftovers(int folder, const std::string& name) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    if (is_temporary_name_of(entry->d_name, name)) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& entry : stale) {
    const int fd = ::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      (void)::unlinkat(folder, entry.c_str(), 0);
    }
    ::close(fd);
  }
}

// Whether `name` in the folder is still the open file `fd`.
bool still_named(int folder, const std::string& name, int fd) {
  struct stat by_name, by_fd;
  return ::fstatat(folder, name.c_str(), &by_name, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &by_fd) == 0 &&
         by_name.st_dev == by_fd.st_dev && by_name.st_ino == by_fd.st_ino;
}

Error write_failed(const std::string& path, const std::string& reason) {
  return fail("Failed to write " + path + ": " + reason);
}

// The destination's folder, opened and judged, and its name in it. Errors are whole.
Result<JudgedFolder> find_place(const WriteTarget& target, const PathJudge& judge) {
  if (!target.beneath.empty()) return open_judged_parent_beneath(target.path, target.beneath, judge, "write");
  // A path that ends as a folder's names no file to write.
  const std::string name = std::filesystem::path(target.path).filename().string();
  if (name.empty() || name == "." || name == "..") return write_failed(target.path, std::strerror(EISDIR));
  return open_judged_parent(target.path, judge, "write");
}

}  // namespace

TempFile::TempFile(WriteTarget target, UniqueFd folder, UniqueFd file, std::string name, std::string temporary_name)
    : target_(std::move(target)),
      folder_(std::move(folder)),
      file_(std::move(file)),
      name_(std::move(name)),
      temporary_name_(std::move(temporary_name)) {}

TempFile::~TempFile() {
  // A nameless file goes with its last descriptor.
  if (!committed_ && !temporary_name_.empty()) (void)::unlinkat(folder_.get(), temporary_name_.c_str(), 0);
}

Error TempFile::failed(int error_number) const { return write_failed(target_.path, std::strerror(error_number)); }

Result<std::unique_ptr<TempFile>> TempFile::create(WriteTarget target, const PathJudge& judge) {
  return make(std::move(target), true, judge);
}

Result<std::unique_ptr<TempFile>> TempFile::create_named(WriteTarget target, const PathJudge& judge) {
  return make(std::move(target), false, judge);
}

Result<std::unique_ptr<TempFile>> TempFile::make(WriteTarget target, bool nameless_if_possible,
                                                 const PathJudge& judge) {
  // Everything below works relative to the judged folder's handle.
  Result<JudgedFolder> place = find_place(target, judge);
  if (!place) return std::move(place).take_error();
  struct stat info;
  if (target.create_new && ::fstatat(place->folder.get(), place->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    return write_failed(target.path, std::strerror(EEXIST));
  }
  remove_leftovers(place->folder.get(), place->name);
  const auto made = [&](int fd, std::string temporary_name) {
    return std::unique_ptr<TempFile>(new TempFile(std::move(target), std::move(place->folder), UniqueFd(fd),
                                                  std::move(place->name), std::move(temporary_name)));
  };
  // 0644 under the umask is what a fresh file gets.
  if (nameless_if_possible) {
    const int fd = ::openat(place->folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // Locked like a named one, so that the moment it has a name before a rename it is
      // not taken for a leftover.
      (void)::flock(fd, LOCK_EX);
      return made(fd, "");
    }
    // A file system or kernel without nameless files says so in one of these ways.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
      return write_failed(target.path, std::strerror(errno));
    }
  }
  // O_EXCL: a name that is taken (by chance, or by a planted link) is never opened.
  for (int attempt = 0;; ++attempt) {
    std::string temporary_name = temporary_name_for(place->name);
    const int fd = ::openat(place->folder.get(), temporary_name.c_str(),
                            O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // Between the open and the lock another write's clean-up may have removed it: then
      // this name is given up for a fresh one.
      if (::flock(fd, LOCK_EX) == 0 && still_named(place->folder.get(), temporary_name, fd)) {
        return made(fd, std::move(temporary_name));
      }
      ::close(fd);
      if (attempt < 16) continue;
      return write_failed(target.path, "the temporary file was removed while it was made");
    }
    if (errno == EINTR || (errno == EEXIST && attempt < 16)) continue;
    return write_failed(target.path, std::strerror(errno));
  }
}

int TempFile::link_as(int fd, const std::string& to) const {
  // Naming an open file takes the /proc link; the empty path works only with a privilege.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder_.get(), to.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error_number = errno;
  if (error_number == EEXIST) return EEXIST;
  if (::linkat(fd, "", folder_.get(), to.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return error_number;
}

Status TempFile::judge_again(const PathJudge& judge) const {
  Result<std::string> real_folder = real_path_of(folder_.get());
  if (!real_folder) return write_failed(target_.path, real_folder.error());
  return judge(joined_path(*real_folder, name_));
}

Status TempFile::append(std::string_view bytes) {
  const WriteOutcome outcome = write_fully(file_.get(), bytes);
  size_ += outcome.written;
  if (outcome.error) return failed(outcome.error);
  return {};
}

Status TempFile::commit() {
  struct stat replaced;
  const bool replacing = !target_.create_new &&
                         ::fstatat(folder_.get(), name_.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0 &&
                         S_ISREG(replaced.st_mode);
  if (replacing) {
    // The file being replaced keeps its permissions, as it did when written in place, and
    // its new content is on the disk before the rename, so that a crash right after it
    // cannot cost the user both versions. A new file skips the wait: nothing is lost.
    if (::fchmod(file_.get(), replaced.st_mode & 07777) != 0) return failed(errno);
    if (::fsync(file_.get()) != 0) return failed(errno);
  }
  // Some file systems report a failed write only when the file is closed. A second
  // descriptor keeps the file (a nameless one would vanish) and its lock (a named one would
  // pass for a leftover) until it is in place.
  const UniqueFd held(::fcntl(file_.get(), F_DUPFD_CLOEXEC, 0));
  if (!held) return failed(errno);
  if (::close(file_.release()) != 0) return failed(errno);
  if (temporary_name_.empty()) return commit_nameless(held.get());
  const char* from = temporary_name_.c_str();
  const char* to = name_.c_str();
  if (!target_.create_new) {
    if (::renameat(folder_.get(), from, folder_.get(), to) != 0) return failed(errno);
    committed_ = true;
    return {};
  }
  if (::renameat2(folder_.get(), from, folder_.get(), to, RENAME_NOREPLACE) == 0) {
    committed_ = true;
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS) return failed(errno);
  // A file system without the no-replace rename: a hard link also never replaces.
  if (::linkat(folder_.get(), from, folder_.get(), to, 0) != 0) return failed(errno);
  committed_ = true;
  (void)::unlinkat(folder_.get(), from, 0);
  return {};
}

Status TempFile::commit_nameless(int fd) {
  // A link never replaces: a new file is linked at its place directly.
  if (target_.create_new) {
    if (const int error_number = link_as(fd, name_); error_number != 0) return failed(error_number);
    committed_ = true;
    return {};
  }
  // A replacement gets a name of its own for the moment of the rename; the lock it holds
  // keeps another write from taking it for a leftover.
  for (int attempt = 0;; ++attempt) {
    std::string named = temporary_name_for(name_);
    const int error_number = link_as(fd, named);
    if (error_number == EEXIST && attempt < 16) continue;
    if (error_number != 0) return failed(error_number);
    if (::renameat(folder_.get(), named.c_str(), folder_.get(), name_.c_str()) != 0) {
      const int rename_error = errno;
      (void)::unlinkat(folder_.get(), named.c_str(), 0);
      return failed(rename_error);
    }
    committed_ = true;
    return {};
  }
}

Status write_whole_file(const WriteTarget& target, std::string_view bytes, const PathJudge& judge) {
  Result<std::unique_ptr<TempFile>> file = TempFile::create(target, judge);
  if (!file) return std::move(file).take_error();
  if (Status written = (*file)->append(bytes); !written) return written;
  return (*file)->commit();
}

Status append_whole(int fd, std::string_view bytes, const std::string& path) {
  struct stat before;
  if (::fstat(fd, &before) != 0) return write_failed(path, std::strerror(errno));
  if (const int error_number = write_fully(fd, bytes).error) {
    // What did fit is taken back: the file is as it was, or the error says it is not.
    if (::ftruncate(fd, before.st_size) != 0) {
      return write_failed(path, std::string(std::strerror(error_number)) +
                                    "; the bytes that fit could not be removed: " + std::strerror(errno));
    }
    return write_failed(path, std::strerror(error_number));
  }
  return {};
}

}  // namespace corvanta
