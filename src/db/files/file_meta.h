#pragma once
// File-system facts as the store reads them: stat following links for nodes, no-follow
// reads for the walks, creation times where the file system keeps them. Only reads;
// never creates, changes or removes a file.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/result.h"

namespace corvanta {

enum class EntryKind { File, Folder, Symlink, Other };

struct FileStat {
  EntryKind kind = EntryKind::Other;
  int64_t size = 0;
  std::optional<int64_t> modified_ms;  // absent when missing or before the epoch
  std::optional<int64_t> created_ms;   // absent when the file system keeps none
};

// Reads a path's metadata; the error is the OS message ("No such file or directory").
// A path holding a NUL byte is refused.
Result<FileStat> stat_path(const std::string& path, bool follow_links);

// Answers for many paths whether each can be examined (following links), as stat_path
// would; paths in one folder share one open handle of that folder, so the folder's own
// path is resolved once instead of once per file.
std::vector<bool> paths_examinable(const std::vector<const std::string*>& paths);

// The facts that insert_nodes derives for one path (file_name, file_type, ...).
struct FileMeta {
  std::string file_name;
  std::string file_type;
  std::string parent_folder;
  int64_t file_size = 0;
  int64_t modified_at = 0;
};

// "Invalid file name" or "Failed to read file metadata: <OS message>" on failure.
Result<FileMeta> read_file_meta(const std::string& path);

// The same facts from metadata already read for `path`; "Invalid file name" on failure.
Result<FileMeta> file_meta_from_stat(const std::string& path, const FileStat& info);

// parent_folder as insert_nodes derives it: the parent's last component, or "".
std::string parent_folder_of(const std::string& path);

struct DirEntry {
  std::string path;  // raw bytes: folder path + "/" + name
  std::string name;  // raw bytes
};

// Lists a folder in the order the OS gives; the OS message on failure. Entries whose
// listing reports an error end the listing quietly, as readdir does.
Result<std::vector<DirEntry>> list_folder(const std::string& path);

}  // namespace corvanta
