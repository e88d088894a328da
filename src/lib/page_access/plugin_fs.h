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
#include "lib/page_access/pending_writes.h"
#include "lib/page_access/temp_file.h"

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

}  // namespace corvanta
