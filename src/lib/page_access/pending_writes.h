#pragma once
// The whole-file writes that arrive in chunks: each destination path holds its temporary
// file from the first chunk to the last. Safe to use from several threads; never holds
// more than one unfinished write per path, and removes the temporary file of every write
// it forgets.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "lib/page_access/temp_file.h"

namespace corvanta {

class PendingWrites {
 public:
  PendingWrites() = default;
  PendingWrites(const PendingWrites&) = delete;
  PendingWrites& operator=(const PendingWrites&) = delete;

  // Begins a new write of the path, dropping an unfinished earlier one, and answers the
  // token that names the new write in the calls below.
  uint64_t start(const std::string& path);
  // Hands out the path's unfinished write for its next chunk, with its token; null when
  // there is none, or when an earlier chunk of it is still being written.
  std::unique_ptr<TempFile> take(const std::string& path, uint64_t& token);
  // Keeps the write for its next chunk, unless a newer write of the path began meanwhile.
  void put_back(const std::string& path, uint64_t token, std::unique_ptr<TempFile> file);
  // Ends the write the token names, if the path still has it.
  void forget(const std::string& path, uint64_t token);
  // Unfinished writes, whether waiting for a chunk or being written.
  size_t size() const;

 private:
  struct Slot {
    uint64_t token = 0;
    std::unique_ptr<TempFile> file;  // null while a chunk is being written into it
  };
  mutable std::mutex mutex_;
  std::map<std::string, Slot> slots_;
  uint64_t next_token_ = 1;
};

}  // namespace corvanta
