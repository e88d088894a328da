#pragma once
// Opening a path for the page so that the scope is judged on what was really opened: the
// path is opened first, the handle's real path is read back from the kernel and judged,
// and the caller then uses only that handle. Never reopens a judged path by name, never
// resolves a /proc "magic" link from the page's path, and never opens a pipe, socket or
// device for reading or writing (a FIFO would block the caller until a writer comes).

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

#include "db/result.h"
#include "lib/page_access/safe_create.h"

namespace corvanta {

// Admits or refuses a real path: one whose links the kernel has followed.
using PathJudge = std::function<Status(const std::string& real_path)>;

// A judge that admits every path, for callers whose scope is every path.
PathJudge admit_every_path();

// A name in a folder, "/" not doubled.
std::string joined_path(const std::string& folder, const std::string& name);

// An open handle together with the real path that was judged for it.
struct JudgedFile {
  UniqueFd fd;
  std::string real;  // where the kernel reached, links followed
  uint64_t size = 0;
};

// A regular file opened for reading (O_NONBLOCK); anything else is refused as
// "Failed to <what>: <path> is not a regular file". `what` reads "read", "open", ...
Result<JudgedFile> open_judged_for_reading(const std::string& path, const PathJudge& judge, const char* what);

// A regular file opened for writing with `flags` (O_WRONLY or O_RDWR, O_APPEND, O_TRUNC,
// O_CREAT, O_EXCL). A missing file is created in its judged parent folder, never through a
// link at its own name. The file is truncated only after it was judged.
Result<JudgedFile> open_judged_for_writing(const std::string& path, int flags, const PathJudge& judge,
                                           const char* what);

// A folder opened for listing (fdopendir works on the handle).
Result<JudgedFile> open_judged_folder(const std::string& path, const PathJudge& judge, const char* what);

// Where a path leads, judged: the existing part as the kernel reaches it (through the
// handle), the missing rest joined on lexically. `exists` says whether the whole path
// (followed to its end, or as a link of its own) is there.
struct JudgedPath {
  std::string real;
  bool exists = false;
};
Result<JudgedPath> judge_path(const std::string& path, const PathJudge& judge, const char* what);

// The folder a write lands in, for creating and renaming beneath it: the destination's
// parent folder opened (O_PATH, usable with the *at calls), its real path judged together
// with the destination's name. The destination itself is not opened, so a link at its
// name is replaced by a rename, never written through.
struct JudgedFolder {
  UniqueFd folder;
  std::string name;         // the destination's name in `folder`
  std::string real_folder;  // the folder's real path
  std::string real;         // real_folder joined with name: what the judge admitted
};
Result<JudgedFolder> open_judged_parent(const std::string& path, const PathJudge& judge, const char* what);

// The same for a write that must stay strictly below `beneath`: that folder is opened (a
// link to it is fine: the user chose it) and its real path judged, the folders from it to
// the destination's are reached from that handle without passing a link or a "..", and
// the destination's real path is judged. A refused way names the component at fault.
Result<JudgedFolder> open_judged_parent_beneath(const std::string& path, const std::string& beneath,
                                                const PathJudge& judge, const char* what);

// The real path of an open handle, as /proc/self/fd reports it, checked to name the same
// file. Errors are the reason only.
Result<std::string> real_path_of(int fd);

}  // namespace corvanta
