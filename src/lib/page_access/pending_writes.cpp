#include "lib/page_access/pending_writes.h"

#include <string_view>
#include <vector>

namespace corvanta {

uint64_t PendingWrites::open(std::unique_ptr<TempFile> file, Clock::time_point now) {
  std::vector<std::unique_ptr<TempFile>> dropped;  // removed once the lock is let go
  std::lock_guard lock(mutex_);
  for (auto it = slots_.begin(); it != slots_.end();) {
    if (it->second.file && now - it->second.touched > kIdleLimit) {
      dropped.push_back(std::move(it->second.file));
      it = slots_.erase(it);
    } else {
      ++it;
    }
  }
  const uint64_t id = next_id_++;
  slots_.emplace(id, Slot{std::move(file), now});
  return id;
}

std::unique_ptr<TempFile> PendingWrites::take(uint64_t id) {
  std::lock_guard lock(mutex_);
  const auto it = slots_.find(id);
  if (it == slots_.end()) return nullptr;
  return std::move(it->second.file);
}

void PendingWrites::put_back(uint64_t id, std::unique_ptr<TempFile> file, Clock::time_point now) {
  std::unique_ptr<TempFile> dropped;
  std::lock_guard lock(mutex_);
  const auto it = slots_.find(id);
  if (it == slots_.end()) {
    dropped = std::move(file);
    return;
  }
  it->second.file = std::move(file);
  it->second.touched = now;
}

void PendingWrites::forget(uint64_t id) {
  std::unique_ptr<TempFile> dropped;
  std::lock_guard lock(mutex_);
  const auto it = slots_.find(id);
  if (it == slots_.end()) return;
  dropped = std::move(it->second.file);
  slots_.erase(it);
}

size_t PendingWrites::size() const {
  std::lock_guard lock(mutex_);
  return slots_.size();
}

namespace {

std::string too_large(const std::string& path, uint64_t limit) {
  return "Failed to write " + path + ": the file would be larger than the limit of " + std::to_string(limit) + " bytes";
}

// Why a later chunk does not belong in the file of the write it names, or nothing.
std::string mismatch(const TempFile& file, const FileChunk& chunk) {
  if (file.target().path != chunk.target.path) {
    return "write " + std::to_string(chunk.write) + " is of another file";
  }
  if (file.target().create_new != chunk.target.create_new || file.target().beneath != chunk.target.beneath) {
    return "the chunk's options differ from the first chunk's";
  }
  if (file.size() != chunk.offset) {
    return "the chunk starts at byte " + std::to_string(chunk.offset) + " but the file holds " +
           std::to_string(file.size()) + " bytes";
  }
  return {};
}

}  // namespace

Result<uint64_t> write_file_stream(PendingWrites& pending, const FileChunk& chunk, const ReadChunk& read,
                                   uint64_t limit, const PathJudge& judge) {
  const std::string& path = chunk.target.path;
  const uint64_t offset = chunk.offset;
  const int64_t declared_length = chunk.declared_length;
  const auto refused = [&path](const std::string& reason) { return fail("Failed to write " + path + ": " + reason); };
  std::unique_ptr<TempFile> file;
  uint64_t id = chunk.write;
  if (id == 0) {
    // A later chunk never opens a write: without its id, the first chunk was lost.
    if (offset != 0) return refused("the chunk starts at byte " + std::to_string(offset) + " but names no write");
    if (declared_length >= 0 && static_cast<uint64_t>(declared_length) > limit) return fail(too_large(path, limit));
    Result<std::unique_ptr<TempFile>> created = TempFile::create(chunk.target, judge);
    if (!created) return std::move(created).take_error();
    file = std::move(*created);
  } else {
    file = pending.take(id);
    if (!file) return refused("no write " + std::to_string(id) + " is waiting for a chunk");
    if (const std::string reason = mismatch(*file, chunk); !reason.empty()) {
      // A chunk that names a write and does not fit it is a broken write: it ends here, and
      // its temporary file goes with it.
      pending.forget(id);
      return refused(reason);
    }
    if (offset > limit || (declared_length >= 0 && static_cast<uint64_t>(declared_length) > limit - offset)) {
      pending.forget(id);
      return fail(too_large(path, limit));
    }
    // The folder was judged when the write opened; it may have been moved since.
    if (Status admitted = file->judge_again(judge); !admitted) {
      pending.forget(id);
      return std::move(admitted).take_error();
    }
  }
  std::vector<char> buffer(1 << 20);
  uint64_t total = offset;
  Status status;
  while (status.ok()) {
    Result<size_t> n = read(buffer.data(), buffer.size());
    if (!n) {
      status = refused(n.error());
      break;
    }
    if (*n == 0) {
      // A body that ends short of its declared length was cut off: the file is not whole.
      if (declared_length >= 0 && total - offset != static_cast<uint64_t>(declared_length)) {
        status = refused("the body ended after " + std::to_string(total - offset) + " of " +
                         std::to_string(declared_length) + " bytes");
      }
      break;
    }
    total += *n;
    if (total > limit) {
      status = fail(too_large(path, limit));
      break;
    }
    status = file->append(std::string_view(buffer.data(), *n));
  }
  if (status.ok() && !chunk.last) {
    if (id == 0) return pending.open(std::move(file));
    pending.put_back(id, std::move(file));
    return id;
  }
  if (status.ok()) status = file->judge_again(judge);
  if (status.ok()) status = file->commit();
  if (id != 0) pending.forget(id);
  if (!status) return std::move(status).take_error();
  return uint64_t{0};
}

}  // namespace corvanta
