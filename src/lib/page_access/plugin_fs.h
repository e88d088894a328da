#pragma once
// The page's file access: the eleven file operations and the open files they share.
// Calls are admitted by admit_plugin_call first; each path is then opened and judged on
// what was really opened. Never reopens a judged path by name, never reads anything but
// a regular file, and never blocks on a pipe or device.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "db/result.h"
#include "lib/page_access/judged_open.h"
#include "lib/page_access/pending_writes.h"
#include "lib/page_access/safe_create.h"
#include "lib/page_access/temp_file.h"

namespace corvanta {

// Files that "open", "read_text_file_lines" and a chunked read leave open for later calls,
// by id. Safe to use from several threads; an entry stays alive while a call uses it.
class OpenFiles {
 public:
  struct Entry;
  OpenFiles();
  ~OpenFiles();
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;

  int64_t add(std::shared_ptr<Entry> entry);
  std::shared_ptr<Entry> find(int64_t id);
  bool close(int64_t id);
  size_t size() const;
  // Takes the sealed file that a read left under `id` (see kSealedReadMaxBytes); an
  // empty handle when the id names no such read.
  UniqueFd take_sealed(int64_t id);

 private:
  mutable std::mutex mutex_;
  std::map<int64_t, std::shared_ptr<Entry>> entries_;
  int64_t next_id_ = 1;
};

// The largest file that a read returns, the same as a write's limit.
inline constexpr uint64_t kMaxReadFileBytes = uint64_t{2} << 30;
// The most bytes one answer carries; a larger file is read in chunks: {"chunked": true}
// answers {"size", "rid", "data"} (rid null when the first chunk held it all), then each
// call with the rid the next chunk; the chunk that completes the size ends the read.
// Chunks are the file's bytes in base64 for read_text_file too: the page decodes the text.
inline constexpr uint64_t kReadChunkBytes = uint64_t{8} << 20;
// With {"chunked": true, "sealed": true}, a file of up to this size is copied whole into a
// sealed memory file left under the rid, and the answer is {"size", "rid", "sealed": true},
// with "text" for read_text_file: whether the bytes are UTF-8 without a NUL. The caller
// hands that file on to the page (OpenFiles::take_sealed). A larger file is read in chunks
// as without "sealed".
inline constexpr uint64_t kSealedReadMaxBytes = uint64_t{256} << 20;

// Answers the operation's JSON result or an error text starting "Failed to ...". Every
// path is opened first and `judge` decides on the real path of what was opened; the
// operation then works only through that handle. Never blocks on a pipe or device.
Result<nlohmann::json> fs_operation(std::string_view operation, const nlohmann::json& args, OpenFiles& files,
                                    const PathJudge& judge);
// The same for a caller whose scope is every path.
Result<nlohmann::json> fs_operation(std::string_view operation, const nlohmann::json& args, OpenFiles& files);

// Whether the call is a write_text_file naming a kept answer ({"kept": token}) in place of
// its contents.
bool is_kept_write(std::string_view operation, const nlohmann::json& args);

// write_text_file of a command's answer that the bridge kept natively, named {"kept": token}
// in place of "contents": the JSON text written whole as two-space JSON, the very text the
// page writes for that value (indented_json.h), without the answer ever crossing to the page.
Status write_kept_answer(const std::string& path, std::string_view json, const PathJudge& judge);

// The largest file that write_file makes: 2 GiB, the largest file the page can hold.
inline constexpr uint64_t kMaxWriteFileBytes = uint64_t{2} << 30;

}  // namespace corvanta
