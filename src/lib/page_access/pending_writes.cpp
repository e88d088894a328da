#include "lib/page_access/pending_writes.h"

namespace corvanta {

uint64_t PendingWrites::start(const std::string& path) {
  std::unique_ptr<TempFile> dropped;  // removed once the lock is let go
  std::lock_guard lock(mutex_);
  Slot& slot = slots_[path];
  dropped = std::move(slot.file);
  slot.token = next_token_++;
  return slot.token;
}

std::unique_ptr<TempFile> PendingWrites::take(const std::string& path, uint64_t& token) {
  std::lock_guard lock(mutex_);
  const auto it = slots_.find(path);
  if (it == slots_.end() || !it->second.file) return nullptr;
  token = it->second.token;
  return std::move(it->second.file);
}

void PendingWrites::put_back(const std::string& path, uint64_t token, std::unique_ptr<TempFile> file) {
  std::lock_guard lock(mutex_);
  const auto it = slots_.find(path);
  if (it == slots_.end() || it->second.token != token) return;  // superseded: file is dropped
  it->second.file = std::move(file);
}

void PendingWrites::forget(const std::string& path, uint64_t token) {
  std::unique_ptr<TempFile> dropped;
  std::lock_guard lock(mutex_);
  const auto it = slots_.find(path);
  if (it == slots_.end() || it->second.token != token) return;
  dropped = std::move(it->second.file);
  slots_.erase(it);
}

size_t PendingWrites::size() const {
  std::lock_guard lock(mutex_);
  return slots_.size();
}

}  // namespace corvanta
