/*
 * Reads file-system facts for the store and turns them into the fields a node keeps. stat_path is
 * the one statx call the rest builds on. read_file_meta stats a path and hands the result to
 * file_meta_from_stat, which derives name, type, size and parent folder through the path_facts
 * helpers. paths_examinable answers many existence checks at once by keeping one folder handle
 * open across consecutive paths in the same folder. list_folder reads a folder's raw names.
 */
#include "db/files/file_meta.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "db/files/clock.h"
#include "db/files/path_facts.h"

namespace corvanta {

namespace {

EntryKind kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISLNK(mode)) return EntryKind::Symlink;
  return EntryKind::Other;
}

// Unlike timespec_to_ms, which turns a time before the epoch into 0, this leaves it absent, so
// FileStat can tell such a time from a real one at the epoch.
std::optional<int64_t> time_ms(int64_t seconds, int64_t nanoseconds) {
  if (seconds < 0) return std::nullopt;
  return timespec_to_ms(seconds, nanoseconds);
}

}  // namespace

Result<FileStat> stat_path(const std::string& path, bool follow_links) {
  // Every C call would see only the bytes before a NUL, a different path.
  if (path.find('\0') != std::string::npos) return fail("path contains a NUL byte");
  struct statx info {};
  // AT_STATX_SYNC_AS_STAT behaves as plain stat does. When links are not followed a link describes
  // itself, which is the only way kind_of yields Symlink.
  int flags = AT_STATX_SYNC_AS_STAT | (follow_links ? 0 : AT_SYMLINK_NOFOLLOW);
  if (statx(AT_FDCWD, path.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
    return fail(std::strerror(errno));
  }
  FileStat result;
  result.kind = kind_of(info.stx_mode);
  result.size = static_cast<int64_t>(info.stx_size);
  // The file system may leave a requested field unfilled; a time missing from stx_mask stays
  // absent instead of reading as zero.
  if (info.stx_mask & STATX_MTIME) result.modified_ms = time_ms(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
  if (info.stx_mask & STATX_BTIME) result.created_ms = time_ms(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
  return result;
}

std::vector<bool> paths_examinable(const std::vector<const std::string*>& paths) {
  std::vector<bool> examinable(paths.size(), false);
  std::string open_folder;
  int folder_fd = -1;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = *paths[i];
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string::npos ? std::string_view() : std::string_view(path).substr(slash + 1);
    // Only a plain absolute "folder/name" takes the shared handle; anything unusual
    // (trailing slash, ".", "..", NUL) goes the ordinary way.
    bool plain = !path.empty() && path[0] == '/' && !name.empty() && name != "." && name != ".." &&
                 path.find('\0') == std::string::npos;
    if (!plain) {
      examinable[i] = stat_path(path, true).ok();
      continue;
    }
    // A path directly under the root, such as "/x", has its slash at 0 and uses "/" as its folder.
    std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    // The handle is reused only while consecutive paths share a folder: "/a/x", "/a/y", "/b/z"
    // opens /a once and /b once, but "/a/x", "/b/z", "/a/y" opens /a twice.
    if (folder != open_folder) {
      if (folder_fd >= 0) close(folder_fd);
      folder_fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      // open_folder is recorded even when open failed, so later paths in that folder answer false
      // without another attempt.
      open_folder = folder;
    }
    struct stat info {};
    // Flags 0 follow links, as stat_path(path, true) does on the other branch.
    examinable[i] = folder_fd >= 0 && fstatat(folder_fd, std::string(name).c_str(), &info, 0) == 0;
  }
  if (folder_fd >= 0) close(folder_fd);
  return examinable;
}

// For "/home/u/a.txt" the parent is "/home/u" and the answer "u"; for "/a.txt" the parent is "/",
// which has no last component, so the answer is "".
std::string parent_folder_of(const std::string& path) {
  auto parent = parent_path(path);
  if (!parent) return {};
  auto name = last_component(*parent);
  if (!name || !is_valid_utf8(*name)) return {};
  return std::string(*name);
}

Result<FileMeta> read_file_meta(const std::string& path) {
  auto info = stat_path(path, true);
  if (!info) return fail("Failed to read file metadata: " + info.error());
  return file_meta_from_stat(path, *info);
}

Result<FileMeta> file_meta_from_stat(const std::string& path, const FileStat& info) {
  FileMeta meta;
  meta.modified_at = info.modified_ms.value_or(0);
  auto name = last_component(path);
  if (!name || !is_valid_utf8(*name)) return fail("Invalid file name");
  meta.file_name = std::string(*name);
  meta.parent_folder = parent_folder_of(path);
  // Folders report type "FOLDER" and size 0 whatever stat said. For a file "notes.tar.gz" the type
  // is "GZ", while ".bashrc" and "README" get "".
  if (info.kind == EntryKind::Folder) {
    meta.file_type = "FOLDER";
    meta.file_size = 0;
  } else {
    auto extension = extension_of(*name);
    meta.file_type = extension && is_valid_utf8(*extension) ? unicode_upper(*extension) : std::string();
    meta.file_size = info.size;
  }
  return meta;
}

Result<std::vector<DirEntry>> list_folder(const std::string& path) {
  if (path.find('\0') != std::string::npos) return fail("path contains a NUL byte");
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), closedir);
  if (!dir) return fail(std::strerror(errno));
  std::vector<DirEntry> entries;
  std::string prefix = path;
  // A root "/" keeps its single slash, so its entries read "/name" rather than "//name".
  if (prefix.empty() || prefix.back() != '/') prefix.push_back('/');
  while (true) {
    errno = 0;
    dirent* entry = readdir(dir.get());
    if (!entry) break;  // end of the folder, or an error that ends the listing
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back(DirEntry{prefix + std::string(name), std::string(name)});
  }
  return entries;
}

}  // namespace corvanta
