#pragma once
// The whole-file writes that arrive in chunks. The first chunk opens a write, with a
// temporary file of its own and an id; every later chunk names that id, so a chunk only
// ever lands in the write it belongs to, and two writes of one destination never mix: each
// runs in its own temporary file and the one that ends last is what the destination holds.
// Safe to use from several threads; removes the temporary file of every write it forgets.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "db/result.h"
#include "lib/page_access/temp_file.h"

namespace corvanta {

class PendingWrites {
 public:
  using Clock = std::chrono::steady_clock;
  // A write that has had no chunk for this long was given up by its page (a reload, a crash)
  // and is dropped when another write opens.
  static constexpr Clock::duration kIdleLimit = std::chrono::minutes(10);

  PendingWrites() = default;
  PendingWrites(const PendingWrites&) = delete;
  PendingWrites& operator=(const PendingWrites&) = delete;

  // Keeps the write's file for its next chunk and answers the write's id (never 0).
  uint64_t open(std::unique_ptr<TempFile> file, Clock::time_point now = Clock::now());
  // Hands out the write's file for its next chunk; null when there is no such write, or when
  // an earlier chunk of it is still being written.
  std::unique_ptr<TempFile> take(uint64_t id);
  // Keeps the write's file for its next chunk.
  void put_back(uint64_t id, std::unique_ptr<TempFile> file, Clock::time_point now = Clock::now());
  // Ends the write.
  void forget(uint64_t id);
  // Unfinished writes, whether waiting for a chunk or being written.
  size_t size() const;

 private:
  struct Slot {
    std::unique_ptr<TempFile> file;  // null while a chunk is being written into it
    Clock::time_point touched;
  };
  mutable std::mutex mutex_;
  std::map<uint64_t, Slot> slots_;
  uint64_t next_id_ = 1;
};

// Fills the buffer with the next bytes of a body and answers how many; 0 at its end.
using ReadChunk = std::function<Result<size_t>(char* buffer, size_t capacity)>;

// One chunk of a whole file's bytes, as the bytes channel receives it.
struct FileChunk {
  WriteTarget target;
  uint64_t write = 0;  // the write the chunk belongs to; 0 for the first chunk, which opens one
  uint64_t offset = 0;
  bool last = true;
  int64_t declared_length = -1;  // negative when the body declares none
};

// Streams one chunk of a file's bytes into its write's temporary file, one buffer in memory
// at a time, and answers the write's id, or 0 once the write has ended with a last chunk.
// The first chunk (no id) starts at offset 0; a later one must name a write of the same path
// and options and start at the bytes written so far, so a lost or reordered chunk is refused
// instead of leaving a gap or a doubled part. `last` puts the whole in the destination's
// place. Refuses a file larger than `limit`: a first chunk whose declared length passes it
// before anything is made, any other as soon as the bytes pass it. A body that ends short of
// its declared length fails. A failed chunk ends its write and removes its temporary file;
// the destination is only ever changed by a whole last chunk. `judge` is shown where every
// chunk really lands: the first chunk's opened folder before anything is made there, that
// folder's real path by now before a later chunk's bytes are read, and again just before
// the last chunk puts the file in place.
Result<uint64_t> write_file_stream(PendingWrites& pending, const FileChunk& chunk, const ReadChunk& read,
                                   uint64_t limit, const PathJudge& judge = admit_every_path());

}  // namespace corvanta
