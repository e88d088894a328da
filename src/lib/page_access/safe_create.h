#pragma once
// Reaching and making folders strictly below a chosen folder, for writes that must stay
// inside it. Never follows a symbolic link below that folder, never accepts a ".."
// component, and never makes anything but the folders it was asked for. Also the file
// handle and whole-write helpers the page's file access shares.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/result.h"

namespace corvanta {

// An owned file descriptor, closed when dropped.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset();
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// Writes all of `bytes` at the file's offset, through interruptions: how many bytes went
// out, and the errno that stopped it (0 once all did).
struct WriteOutcome {
  size_t written = 0;
  int error = 0;
};
WriteOutcome write_fully(int fd, std::string_view bytes);

// The components of `path` below `folder`, with empty and "." components dropped. Refuses
// paths that are not absolute, that hold ".." or a NUL, or that do not lie strictly below.
// Errors are the reason only; the caller says what failed.
Result<std::vector<std::string>> components_beneath(std::string_view folder, std::string_view path);

// Opens `folder` itself (a link to it is fine: the user chose it) as a folder.
Result<UniqueFd> open_folder(const std::string& folder);

// Opens the folder that `components` lead to from the open folder `base`, refusing a
// symbolic link at any of them (the reason then names it and says "symbolic link").
// `shown` is how `base` is named in the reasons.
Result<UniqueFd> open_folder_beneath(int base, const std::string& shown, const std::vector<std::string>& components);

// Makes `path` strictly below `folder`. Without `recursive` the folder it goes in must
// exist and `path` must be new; with it, missing components are made and existing real
// folders are kept.
Status make_folder_beneath(const std::string& folder, const std::string& path, bool recursive);

}  // namespace corvanta
