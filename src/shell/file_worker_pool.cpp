/*
 * Runs posted jobs on several threads that share one queue. A job with a nonzero lane goes into
 * that queue only when no job of its lane is queued or running; otherwise it waits in the lane's
 * own deque. When a laned job ends, its worker moves the lane's next job into the shared queue, or
 * erases the lane when none waits. stop clears both and joins every thread.
 */
#include "shell/file_worker_pool.h"

#include <cstring>

namespace corvanta::shell {

FileWorkerPool::~FileWorkerPool() { stop(); }

Status FileWorkerPool::start(int threads) {
  stopping_ = false;
  for (int i = 0; i < threads; ++i) {
    pthread_t thread{};
    const int rc = pthread_create(&thread, nullptr, &FileWorkerPool::thread_main, this);
    if (rc != 0) {
      // stop joins the threads already created, so a partial start leaves none running.
      stop();
      return fail(std::string("unable to start a file worker: ") + std::strerror(rc));
    }
    pthread_setname_np(thread, "files");
    threads_.push_back(thread);
  }
  return {};
}

void FileWorkerPool::post(std::function<void()> job, int64_t lane) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (lane != 0) {
      // fresh means the lane had nothing queued or running, so the job goes straight to the shared
      // queue. For example, lane 7 posting A then B queues A and parks B in lanes_[7].
      const auto [busy, fresh] = lanes_.try_emplace(lane);
      if (!fresh) {
        busy->second.push_back(std::move(job));
        return;
      }
    }
    jobs_.emplace_back(lane, std::move(job));
  }
  wake_.notify_one();
}

void FileWorkerPool::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    lanes_.clear();
  }
  wake_.notify_all();
  for (pthread_t thread : threads_) pthread_join(thread, nullptr);
  threads_.clear();
}

void* FileWorkerPool::thread_main(void* raw) {
  auto* self = static_cast<FileWorkerPool*>(raw);
  while (true) {
    std::pair<int64_t, std::function<void()>> job;
    {
      std::unique_lock lock(self->mutex_);
      self->wake_.wait(lock, [&] { return self->stopping_ || !self->jobs_.empty(); });
      if (self->stopping_) return nullptr;
      job = std::move(self->jobs_.front());
      self->jobs_.pop_front();
    }
    job.second();
    // Destroys the job's captures before the lock is taken again.
    job.second = nullptr;
    if (job.first == 0) continue;
    // The lane's next job may run now.
    std::lock_guard lock(self->mutex_);
    const auto lane = self->lanes_.find(job.first);
    // The lane is gone when stop has cleared lanes_ while this job ran.
    if (lane == self->lanes_.end()) continue;
    if (lane->second.empty()) {
      self->lanes_.erase(lane);
      continue;
    }
    self->jobs_.emplace_back(job.first, std::move(lane->second.front()));
    lane->second.pop_front();
    self->wake_.notify_one();
  }
}

}  // namespace corvanta::shell
