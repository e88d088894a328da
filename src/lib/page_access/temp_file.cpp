#include "lib/page_access/temp_file.h"

#include <fcntl.h>
#include <stdio.h>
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

Error write_failed(const std::string& path, const std::string& reason) {
  return fail("Failed to write " + path + ": " + reason);
}

struct Place {
  UniqueFd folder;
  std::string name;
};

// The destination's folder, open, and its name in it.
Result<Place> find_place(const WriteTarget& target) {
  if (!target.beneath.empty()) {
    Result<std::vector<std::string>> components = components_beneath(target.beneath, target.path);
    if (!components) return std::move(components).take_error();
    Result<UniqueFd> base = open_folder(target.beneath);
    if (!base) return std::move(base).take_error();
    const std::vector<std::string> above(components->begin(), components->end() - 1);
    Result<UniqueFd> folder = open_folder_beneath(base->get(), target.beneath, above);
    if (!folder) return std::move(folder).take_error();
    return Place{std::move(*folder), components->back()};
  }
  const std::filesystem::path path(target.path);
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return fail(std::strerror(EISDIR));
  const std::string parent = path.has_parent_path() ? path.parent_path().string() : ".";
  Result<UniqueFd> folder = open_folder(parent);
  if (!folder) return std::move(folder).take_error();
  return Place{std::move(*folder), name};
}

}  // namespace

TempFile::TempFile(WriteTarget target, UniqueFd folder, UniqueFd file, std::string name, std::string temporary_name)
    : target_(std::move(target)),
      folder_(std::move(folder)),
      file_(std::move(file)),
      name_(std::move(name)),
      temporary_name_(std::move(temporary_name)) {}

TempFile::~TempFile() {
  if (!committed_) (void)::unlinkat(folder_.get(), temporary_name_.c_str(), 0);
}

Error TempFile::failed(int error_number) const { return write_failed(target_.path, std::strerror(error_number)); }

Result<std::unique_ptr<TempFile>> TempFile::create(WriteTarget target) {
  Result<Place> place = find_place(target);
  if (!place) return write_failed(target.path, place.error());
  struct stat info;
  if (target.create_new && ::fstatat(place->folder.get(), place->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    return write_failed(target.path, std::strerror(EEXIST));
  }
  // O_EXCL: a name that is taken (by chance, or by a planted link) is never opened.
  // 0644 under the umask is what a fresh file gets.
  for (int attempt = 0;; ++attempt) {
    std::string temporary_name = "." + kept_name(place->name) + "." + random_hex() + ".part";
    const int fd = ::openat(place->folder.get(), temporary_name.c_str(),
                            O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      return std::unique_ptr<TempFile>(new TempFile(std::move(target), std::move(place->folder), UniqueFd(fd),
                                                    std::move(place->name), std::move(temporary_name)));
    }
    if (errno == EINTR || (errno == EEXIST && attempt < 16)) continue;
    return write_failed(target.path, std::strerror(errno));
  }
}

Status TempFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(file_.get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    size_ += static_cast<uint64_t>(n);
  }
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
  // Some file systems report a failed write only when the file is closed.
  if (::close(file_.release()) != 0) return failed(errno);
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

Status write_whole_file(const WriteTarget& target, std::string_view bytes) {
  Result<std::unique_ptr<TempFile>> file = TempFile::create(target);
  if (!file) return std::move(file).take_error();
  if (Status written = (*file)->append(bytes); !written) return written;
  return (*file)->commit();
}

}  // namespace corvanta
