#pragma once
// The page's file access: the eleven file operations and the open files they share.
// Paths are checked against the capability scopes before any of these runs.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "db/result.h"

namespace corvanta {

// Files that "open" and "read_text_file_lines" leave open for later calls, by id.
class OpenFiles {
 public:
  struct Entry;
  OpenFiles();
  ~OpenFiles();
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;

  int64_t add(std::unique_ptr<Entry> entry);
  Entry* find(int64_t id);
  bool close(int64_t id);
  size_t size() const { return entries_.size(); }

 private:
  std::map<int64_t, std::unique_ptr<Entry>> entries_;
  int64_t next_id_ = 1;
};

// Answers the operation's JSON result or an error text starting "Failed to ...".
Result<nlohmann::json> fs_operation(std::string_view operation, const nlohmann::json& args, OpenFiles& files);

// The largest body that write_file takes: 2 GiB, the largest file the page can hold.
inline constexpr uint64_t kMaxWriteFileBytes = uint64_t{2} << 30;

// Fills the buffer with the next bytes of a body and answers how many; 0 at its end.
using ReadChunk = std::function<Result<size_t>(char* buffer, size_t capacity)>;

// Streams a body into a file, creating or truncating it, one chunk in memory at a time.
// Refuses more than `limit` bytes: a declared length (negative when unknown) before the file
// is touched, an undeclared body as soon as it passes the limit. A body that fails part way
// leaves the file empty, never a part of it that could pass for the whole.
Status write_file_stream(const std::string& path, int64_t declared_length, const ReadChunk& read, uint64_t limit);

}  // namespace corvanta
