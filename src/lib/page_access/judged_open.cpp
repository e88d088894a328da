/*
 * Opens the page's paths so that the scope judge sees where the kernel really landed. A file is
 * first opened as an O_PATH handle, using openat2 without /proc magic links when the kernel has
 * it. Its type is checked with fstat, and its real path is read back from /proc/self/fd and
 * checked to name the same file. Only then does the judge run, after which the file is reopened
 * through the handle's /proc link with the wanted flags and matched by device and inode. New files
 * and write destinations are reached through the judged parent folder's handle, not by name.
 */
#include "lib/page_access/judged_open.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "lib/page_access/capabilities.h"

namespace corvanta {
namespace {

// Set once the kernel answers that it has no openat2; plain open serves from then on, and
// a magic link it follows is still judged by where it led.
std::atomic<bool> openat2_missing{false};

// O_CLOEXEC is always added. Any openat2 result other than ENOSYS is final, failures included, and
// errno is left as the syscall set it. Only ENOSYS sets the flag and falls back to open, and a
// thread that misses the relaxed store simply tries openat2 once more.
int open_resolved(const std::string& path, int flags) {
  flags |= O_CLOEXEC;
#ifdef SYS_openat2
  if (!openat2_missing.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = static_cast<uint64_t>(flags);
    how.resolve = RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
    openat2_missing.store(true, std::memory_order_relaxed);
  }
#endif
  return ::open(path.c_str(), flags);
}

std::string proc_link(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

Error failed(const char* what, const std::string& path, int error_number) {
  return fail(std::string("Failed to ") + what + " " + path + ": " + std::strerror(error_number));
}

Error not_regular(const char* what, const std::string& path) {
  return fail(std::string("Failed to ") + what + ": " + path + " is not a regular file");
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Judges the handle and reopens it with `flags`: the same file, whatever its name leads
// to by now.
Result<JudgedFile> reopen_judged(UniqueFd handle, const struct stat& seen, const std::string& path, int flags,
                                 const PathJudge& judge, const char* what) {
  Result<std::string> real = real_path_of(handle.get());
  if (!real) return fail(std::string("Failed to ") + what + " " + path + ": " + real.error());
  if (Status admitted = judge(*real); !admitted) return std::move(admitted).take_error();
  // The file is reopened through the handle's /proc link rather than by name. O_NONBLOCK and
  // O_NOCTTY keep this open from waiting or taking a terminal.
  UniqueFd fd(::open(proc_link(handle.get()).c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) return failed(what, path, errno);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return failed(what, path, errno);
  // A device or inode other than the one the first fstat saw is also reported as not a regular
  // file.
  if (!same_file(info, seen) || !S_ISREG(info.st_mode)) return not_regular(what, path);
  return JudgedFile{std::move(fd), std::move(*real), static_cast<uint64_t>(info.st_size)};
}

// The path without trailing slashes ("/" stays "/").
std::string trimmed(const std::string& path) {
  std::string out = path;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string parent_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "/a/b" gives "/a", and "/a" gives "/" because its slash is at position 0. A path with no slash
  // also gives "/".
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

}  // namespace

PathJudge admit_every_path() {
  return [](const std::string&) -> Status { return {}; };
}

std::string joined_path(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

Result<std::string> real_path_of(int fd) {
  // readlink does not report truncation, so a result that fills the whole buffer is retried at
  // double the size. A 300-byte target fills 256 bytes, then fits in 512.
  std::string target(256, '\0');
  const std::string link = proc_link(fd);
  while (true) {
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
    if (n < 0) return fail(std::string("its real path cannot be read: ") + std::strerror(errno));
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      break;
    }
    target.resize(target.size() * 2);
  }
  // A removed file or one outside this mount namespace has no path that names it.
  struct stat by_handle, by_name;
  // The link text must be absolute, and lstat of it, which does not follow a link there, must
  // reach the handle's device and inode. Otherwise the name leads elsewhere or nowhere.
  if (target.empty() || target.front() != '/' || ::fstat(fd, &by_handle) != 0 ||
      ::lstat(target.c_str(), &by_name) != 0 || !same_file(by_handle, by_name)) {
    return fail("it has no real path that names it");
  }
  return target;
}

Result<JudgedFile> open_judged_for_reading(const std::string& path, const PathJudge& judge, const char* what) {
  // O_PATH opens nothing: no FIFO waits for a writer and no device is touched.
  UniqueFd handle(open_resolved(path, O_PATH));
  if (!handle) return failed(what, path, errno);
  struct stat info;
  if (::fstat(handle.get(), &info) != 0) return failed(what, path, errno);
  // A folder gets EISDIR's message, and any other kind of non-regular file gets the "not a regular
  // file" one.
  if (S_ISDIR(info.st_mode)) return failed(what, path, EISDIR);
  if (!S_ISREG(info.st_mode)) return not_regular(what, path);
  return reopen_judged(std::move(handle), info, path, O_RDONLY, judge, what);
}

Result<JudgedFile> open_judged_for_writing(const std::string& path, int flags, const PathJudge& judge,
                                           const char* what) {
  // Only the access mode and O_APPEND are passed to the reopen. O_CREAT, O_EXCL and O_TRUNC are
  // acted on here, so nothing is emptied before the judge runs.
  const int access = flags & (O_ACCMODE | O_APPEND);
  UniqueFd handle(open_resolved(path, O_PATH));
  if (handle) {
    if ((flags & O_CREAT) && (flags & O_EXCL)) return failed(what, path, EEXIST);
    struct stat info;
    if (::fstat(handle.get(), &info) != 0) return failed(what, path, errno);
    if (S_ISDIR(info.st_mode)) return failed(what, path, EISDIR);
    if (!S_ISREG(info.st_mode)) return not_regular(what, path);
    Result<JudgedFile> file = reopen_judged(std::move(handle), info, path, access, judge, what);
    // Emptied only once judged, through the handle that was judged.
    if (file && (flags & O_TRUNC) && ::ftruncate(file->fd.get(), 0) != 0) return failed(what, path, errno);
    if (file && (flags & O_TRUNC)) file->size = 0;
    return file;
  }
  // errno is still the one left by the failed O_PATH open. Only a missing file with O_CREAT goes
  // on to be created.
  if (errno != ENOENT || !(flags & O_CREAT)) return failed(what, path, errno);
  Result<JudgedFolder> parent = open_judged_parent(path, judge, what);
  if (!parent) return std::move(parent).take_error();
  // Never through a link at the new name: that would create the file wherever it points.
  UniqueFd fd(::openat(parent->folder.get(), parent->name.c_str(),
                       (flags & (O_ACCMODE | O_APPEND | O_TRUNC | O_CREAT | O_EXCL)) | O_NOFOLLOW | O_NONBLOCK |
                           O_NOCTTY | O_CLOEXEC,
                       0644));
  if (!fd) return failed(what, path, errno);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return failed(what, path, errno);
  if (!S_ISREG(info.st_mode)) return not_regular(what, path);
  return JudgedFile{std::move(fd), std::move(parent->real), static_cast<uint64_t>(info.st_size)};
}

Result<JudgedFile> open_judged_folder(const std::string& path, const PathJudge& judge, const char* what) {
  // O_DIRECTORY refuses anything but a folder. No reopen is needed, because the judged handle is
  // the one returned for listing.
  UniqueFd fd(open_resolved(path, O_RDONLY | O_DIRECTORY | O_NONBLOCK));
  if (!fd) return failed(what, path, errno);
  Result<std::string> real = real_path_of(fd.get());
  if (!real) return fail(std::string("Failed to ") + what + " " + path + ": " + real.error());
  if (Status admitted = judge(*real); !admitted) return std::move(admitted).take_error();
  return JudgedFile{std::move(fd), std::move(*real), 0};
}

Result<JudgedPath> judge_path(const std::string& path, const PathJudge& judge, const char* what) {
  if (path.empty() || path.front() != '/') return fail(std::string("Failed to ") + what + " " + path + ": not an absolute path");
  // The longest leading part that the kernel reaches; the rest does not exist yet.
  std::string reached = trimmed(path);
  std::vector<std::string> missing;  // innermost first
  UniqueFd handle;
  while (true) {
    handle = UniqueFd(open_resolved(reached, O_PATH));
    if (handle) break;
    // ENOTDIR covers a leading part that is a file. Any other error, or a failure even at "/",
    // ends the walk.
    if ((errno != ENOENT && errno != ENOTDIR) || reached == "/") return failed(what, path, errno);
    const size_t slash = reached.rfind('/');
    missing.push_back(reached.substr(slash + 1));
    reached = parent_of(reached);
  }
  Result<std::string> real = real_path_of(handle.get());
  if (!real) return fail(std::string("Failed to ") + what + " " + path + ": " + real.error());
  std::string lexical = *real;
  // Missing parts are joined back outermost first and then normalised, so a missing ".." lexically
  // cancels the part before it.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) lexical = joined_path(lexical, *it);
  JudgedPath out{normalize_absolute_path(lexical), missing.empty()};
  if (Status admitted = judge(out.real); !admitted) return std::move(admitted).take_error();
  // A link whose target is missing is still there as a link of its own.
  struct stat info;
  // A single missing last component may be a dangling link, which fstatat reports as present when
  // it does not follow links. "." and ".." are skipped because they name the handle's own folder
  // or its parent.
  if (missing.size() == 1 && missing.front() != ".." && missing.front() != "." &&
      ::fstatat(handle.get(), missing.front().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    out.exists = true;
  }
  return out;
}

Result<JudgedFolder> open_judged_parent(const std::string& path, const PathJudge& judge, const char* what) {
  // Trimming makes "/a/b/" name "b". "/" trims to itself and yields an empty name, which is
  // refused.
  const std::string whole = trimmed(path);
  const size_t slash = whole.rfind('/');
  if (whole.empty() || whole.front() != '/' || slash == std::string::npos) {
    return fail(std::string("Failed to ") + what + " " + path + ": not an absolute path");
  }
  std::string name = whole.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    return fail(std::string("Failed to ") + what + " " + path + ": the path names no file");
  }
  const std::string folder_path = parent_of(whole);
  UniqueFd folder(open_resolved(folder_path, O_PATH | O_DIRECTORY));
  if (!folder) return failed(what, path, errno);
  Result<std::string> real_folder = real_path_of(folder.get());
  if (!real_folder) return fail(std::string("Failed to ") + what + " " + path + ": " + real_folder.error());
  std::string real = joined_path(*real_folder, name);
  // The judge sees the real folder plus the bare name, so a link at the destination's name is
  // never followed for judging.
  if (Status admitted = judge(real); !admitted) return std::move(admitted).take_error();
  return JudgedFolder{std::move(folder), std::move(name), std::move(*real_folder), std::move(real)};
}

Result<JudgedFolder> open_judged_parent_beneath(const std::string& path, const std::string& beneath,
                                                const PathJudge& judge, const char* what) {
  const auto refused = [&](const std::string& reason) {
    return fail(std::string("Failed to ") + what + " " + path + ": " + reason);
  };
  Result<std::vector<std::string>> below = components_beneath(beneath, path);
  if (!below) return refused(below.error());
  // The base may itself be a link, so it is judged by its real path before anything below it is
  // opened.
  UniqueFd base(open_resolved(beneath, O_PATH | O_DIRECTORY));
  if (!base) return failed(what, path, errno);
  Result<std::string> real_base = real_path_of(base.get());
  if (!real_base) return refused(real_base.error());
  if (Status admitted = judge(*real_base); !admitted) return std::move(admitted).take_error();
  // Reached from the judged handle, never by name: no link below it is passed.
  const std::vector<std::string> above(below->begin(), below->end() - 1);
  Result<UniqueFd> folder = open_folder_beneath(base.get(), beneath, above);
  if (!folder) return refused(folder.error());
  // The reached folder's real path is read back and judged together with the name, so the
  // destination is judged where it really lands.
  Result<std::string> real_folder = real_path_of(folder->get());
  if (!real_folder) return refused(real_folder.error());
  std::string real = joined_path(*real_folder, below->back());
  if (Status admitted = judge(real); !admitted) return std::move(admitted).take_error();
  return JudgedFolder{std::move(*folder), below->back(), std::move(*real_folder), std::move(real)};
}

}  // namespace corvanta
