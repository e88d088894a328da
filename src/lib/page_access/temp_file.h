#pragma once
// Whole-file writes that change the destination only once the new content is complete: the
// bytes go to a temporary file in the destination's folder, renamed over it at the end.
// Never leaves a part of a file at the destination, and never touches it on a failure.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "db/result.h"
#include "lib/page_access/safe_create.h"

namespace corvanta {

struct WriteTarget {
  std::string path;
  bool create_new = false;  // the destination must not exist; nothing is ever replaced
  std::string beneath;      // when set, the destination's folder is reached below it without links
};

// A file being written beside its destination under a name of its own. Dropped before it
// is committed, it is removed.
class TempFile {
 public:
  // Errors read "Failed to write <path>: <reason>".
  static Result<std::unique_ptr<TempFile>> create(WriteTarget target);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const WriteTarget& target() const { return target_; }
  uint64_t size() const { return size_; }
  // The name it has in the destination's folder until it is committed.
  const std::string& temporary_name() const { return temporary_name_; }

  Status append(std::string_view bytes);
  // Makes the written bytes the destination; with create_new only while it does not exist.
  Status commit();

 private:
  TempFile(WriteTarget target, UniqueFd folder, UniqueFd file, std::string name, std::string temporary_name);
  Error failed(int error_number) const;

  WriteTarget target_;
  UniqueFd folder_;
  UniqueFd file_;
  std::string name_;  // the destination's name in folder_
  std::string temporary_name_;
  uint64_t size_ = 0;
  bool committed_ = false;
};

// Writes `bytes` as the whole of the target's file.
Status write_whole_file(const WriteTarget& target, std::string_view bytes);

}  // namespace corvanta
