#pragma once
// Whole-file writes that change the destination only once the new content is complete: the
// bytes go to a temporary file in the destination's folder, linked or renamed into place at
// the end. Never leaves a part of a file at the destination, never touches it on a failure,
// and never leaves a temporary file behind: where the file system allows, the temporary file
// has no name until it is complete, so a killed process leaves nothing; elsewhere it has a
// name ".<name>.<16 hex digits>.part" that the next write of the destination removes once no
// live write holds it. The destination's folder is opened first and judged on its real
// path; the file is then made and put in place relative to that open folder only, never
// through the folder's name again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "db/result.h"
#include "lib/page_access/judged_open.h"
#include "lib/page_access/safe_create.h"

namespace corvanta {

struct WriteTarget {
  std::string path;
  bool create_new = false;  // the destination must not exist; nothing is ever replaced
  std::string beneath;      // when set, the destination's folder is reached below it without links
};

// A file being written beside its destination, nameless where the file system allows, else
// under a name of its own. Dropped before it is committed, it is removed.
class TempFile {
 public:
  // Errors read "Failed to write <path>: <reason>", or are the judge's refusal. `judge` is
  // shown the real path the destination lands at (and, with `beneath`, that folder's real
  // path) before anything is made. Removes the named leftovers of earlier writes of the
  // destination that no live write holds.
  static Result<std::unique_ptr<TempFile>> create(WriteTarget target, const PathJudge& judge = admit_every_path());
  // The same, always with a name: what create falls back to where a file cannot be nameless.
  static Result<std::unique_ptr<TempFile>> create_named(WriteTarget target,
                                                        const PathJudge& judge = admit_every_path());
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const WriteTarget& target() const { return target_; }
  uint64_t size() const { return size_; }
  // The name it has in the destination's folder until it is committed; empty while nameless.
  const std::string& temporary_name() const { return temporary_name_; }

  // Shows `judge` where the file lands by now: the open folder's real path, which a move of
  // the folder changes, with the destination's name.
  Status judge_again(const PathJudge& judge) const;
  Status append(std::string_view bytes);
  // Makes the written bytes the destination; with create_new only while it does not exist.
  Status commit();

 private:
  TempFile(WriteTarget target, UniqueFd folder, UniqueFd file, std::string name, std::string temporary_name);
  static Result<std::unique_ptr<TempFile>> make(WriteTarget target, bool nameless_if_possible,
                                                const PathJudge& judge);
  Error failed(int error_number) const;
  // Gives the nameless file open as `fd` the name `to` in the folder, never replacing
  // anything there; answers 0 or the error number.
  int link_as(int fd, const std::string& to) const;
  Status commit_nameless(int fd);

  WriteTarget target_;
  UniqueFd folder_;
  UniqueFd file_;
  std::string name_;  // the destination's name in folder_
  std::string temporary_name_;
  uint64_t size_ = 0;
  bool committed_ = false;
};

// Writes `bytes` as the whole of the target's file, where `judge` admits it.
Status write_whole_file(const WriteTarget& target, std::string_view bytes, const PathJudge& judge = admit_every_path());

// Appends all of `bytes` to the open file or, when a write fails (a full disk), cuts the
// file back to the length it had, so that no part of the bytes stays. `path` names it in
// the error.
Status append_whole(int fd, std::string_view bytes, const std::string& path);

}  // namespace corvanta
