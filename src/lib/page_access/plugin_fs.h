#pragma once
// The page's file access: the eleven file operations and the open files they share.
// Paths are checked against the capability scopes before any of these runs; never call
// one with arguments that admit_plugin_call has not admitted.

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

// The largest file that write_file makes: 2 GiB, the largest file the page can hold.
inline constexpr uint64_t kMaxWriteFileBytes = uint64_t{2} << 30;

// Fills the buffer with the next bytes of a body and answers how many; 0 at its end.
using ReadChunk = std::function<Result<size_t>(char* buffer, size_t capacity)>;

// Streams one chunk of a file's bytes into it, one buffer in memory at a time. Offset 0
// creates or truncates the file; a later offset appends and must equal the file's size, so
// a lost or reordered chunk is refused instead of leaving a gap or a doubled part.
// Refuses a file larger than `limit`: a first chunk whose declared length (negative when
// unknown) passes it before the file is touched, any other as soon as the bytes pass it.
// A body that ends short of its declared length fails. A chunk that fails after the file
// is touched leaves it empty, never a part of it that could pass for the whole.
Status write_file_stream(const std::string& path, uint64_t offset, int64_t declared_length, const ReadChunk& read,
                         uint64_t limit);

}  // namespace corvanta
