/*
 * Reaches and makes folders below a chosen folder, always through open file descriptors, never
 * through a path name reused later. The path is first split into components by components_beneath.
 * open_folder opens the chosen folder itself. open_folder_beneath reaches a nested folder from
 * there in one openat2 call that refuses links and escapes. When that call fails, it walks one
 * component at a time with O_NOFOLLOW. make_folder_beneath combines these with mkdirat. The
 * process-wide flag openat2_missing is shared by every call. UniqueFd's reset and write_fully live
 * here as well.
 */
#include "lib/page_access/safe_create.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace corvanta {

// Closes only a valid descriptor and then sets it to -1, so the destructor never closes it a
// second time.
void UniqueFd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Loops over partial writes, so 10 bytes may go out as 4 and then 6. An EINTR is retried. A write
// that returns 0 is recorded as ENOSPC, so the caller always gets a nonzero error when it stops
// short.
WriteOutcome write_fully(int fd, std::string_view bytes) {
  WriteOutcome outcome;
  while (outcome.written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + outcome.written, bytes.size() - outcome.written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      outcome.error = n < 0 ? errno : ENOSPC;
      break;
    }
    outcome.written += static_cast<size_t>(n);
  }
  return outcome;
}

namespace {

// O_DIRECTORY makes any non-folder fail with ENOTDIR.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Set once the kernel answers that it has no openat2; the walk serves from then on.
std::atomic<bool> openat2_missing{false};

// "/a//./b/" gives ["a", "b"] and "/" gives an empty list. A ".." component is refused, never
// resolved.
Result<std::vector<std::string>> split_absolute(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return fail("the path may not hold a NUL byte");
  if (path.empty() || path.front() != '/') return fail(std::string(path) + " is not an absolute path");
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") return fail("the path " + std::string(path) + " may not hold a \"..\" component");
    if (!part.empty() && part != ".") components.emplace_back(part);
    start = end + 1;
  }
  return components;
}

// Joins the first count components without a leading slash, which gives the relative path that
// openat2 needs.
std::string joined(const std::vector<std::string>& components, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += '/';
    out += components[i];
  }
  return out;
}

// One component as a folder, never through a link: O_NOFOLLOW refuses a link as the
// last component, and there is no other component to resolve.
Result<UniqueFd> open_child(int parent, const std::string& name, const std::string& shown) {
  while (true) {
    const int fd = ::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW);
    if (fd >= 0) return UniqueFd(fd);
    if (errno == EINTR) continue;
    // errno is saved because fstatat can overwrite it. The stat only turns a refusal caused by a
    // link into a clearer reason.
    const int error_number = errno;
    struct stat info;
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
      return fail(shown + " is a symbolic link");
    }
    return fail(std::strerror(error_number));
  }
}

}  // namespace

// Compares whole components, not text, so "/a/bc" does not lie below "/a/b". A path equal to the
// folder is refused as well, so the result is never empty.
Result<std::vector<std::string>> components_beneath(std::string_view folder, std::string_view path) {
  Result<std::vector<std::string>> base = split_absolute(folder);
  if (!base) return base;
  Result<std::vector<std::string>> full = split_absolute(path);
  if (!full) return full;
  const bool below = full->size() > base->size() && std::equal(base->begin(), base->end(), full->begin());
  if (!below) return fail(std::string(path) + " does not lie below " + std::string(folder));
  return std::vector<std::string>(full->begin() + static_cast<std::ptrdiff_t>(base->size()), full->end());
}

Result<UniqueFd> open_folder(const std::string& folder) {
  // No O_NOFOLLOW here, because a link naming the chosen folder itself is accepted.
  const int fd = ::open(folder.c_str(), kFolderFlags);
  if (fd < 0) return fail(std::strerror(errno));
  return UniqueFd(fd);
}

Result<UniqueFd> open_folder_beneath(int base, const std::string& shown, const std::vector<std::string>& components) {
  // Duplicates base so the caller owns its own descriptor, just as in the other cases.
  if (components.empty()) {
    const int fd = ::fcntl(base, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return fail(std::strerror(errno));
    return UniqueFd(fd);
  }
  if (!openat2_missing.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = kFolderFlags | O_NOFOLLOW;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    const std::string relative = joined(components, components.size());
    // Resolves the whole relative path in one call. RESOLVE_BENEATH refuses any escape from base,
    // and RESOLVE_NO_SYMLINKS refuses a link at any component.
    const long fd = ::syscall(SYS_openat2, base, relative.c_str(), &how, sizeof how);
    if (fd >= 0) return UniqueFd(static_cast<int>(fd));
    // Only ENOSYS sets the flag, and later calls then go straight to the walk. The relaxed order
    // is enough for a flag read on its own.
    if (errno == ENOSYS) openat2_missing.store(true, std::memory_order_relaxed);
    // Any other refusal is walked again below, which names the component at fault.
  }
  // current starts empty, so the first step opens from base. base is borrowed and is never closed
  // here; each later step closes the previous folder when current is reassigned.
  UniqueFd current;
  std::string current_shown = shown;
  for (const std::string& name : components) {
    current_shown += "/" + name;
    Result<UniqueFd> next = open_child(current ? current.get() : base, name, current_shown);
    if (!next) return next;
    current = std::move(*next);
  }
  return current;
}

Status make_folder_beneath(const std::string& folder, const std::string& path, bool recursive) {
  Result<std::vector<std::string>> components = components_beneath(folder, path);
  if (!components) return std::move(components).take_error();
  Result<UniqueFd> base = open_folder(folder);
  if (!base) return std::move(base).take_error();
  if (!recursive) {
    // components is never empty here, so end() - 1 is valid. above may be empty, and then the
    // parent is a duplicate of base.
    const std::vector<std::string> above(components->begin(), components->end() - 1);
    Result<UniqueFd> parent = open_folder_beneath(base->get(), folder, above);
    if (!parent) return std::move(parent).take_error();
    // mkdirat never follows a link in the last place either: it answers that it exists.
    if (::mkdirat(parent->get(), components->back().c_str(), 0755) != 0) return fail(std::strerror(errno));
    return {};
  }
  UniqueFd current = std::move(*base);
  std::string shown = folder;
  for (const std::string& name : *components) {
    shown += "/" + name;
    // An existing entry is tolerated here; open_child then refuses it unless it is a real folder
    // and not a link.
    if (::mkdirat(current.get(), name.c_str(), 0755) != 0 && errno != EEXIST) return fail(std::strerror(errno));
    // What exists must be a real folder: a link or a file there is refused.
    Result<UniqueFd> next = open_child(current.get(), name, shown);
    if (!next) return std::move(next).take_error();
    current = std::move(*next);
  }
  return {};
}

}  // namespace corvanta
