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
      stop();
      return fail(std::string("unable to start a file worker: ") + std::strerror(rc));
    }
    pthread_setname_np(thread, "files");
    threads_.push_back(thread);
  }
  return {};
}

void FileWorkerPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void FileWorkerPool::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (pthread_t thread : threads_) pthread_join(thread, nullptr);
  threads_.clear();
}

void* FileWorkerPool::thread_main(void* raw) {
  auto* self = static_cast<FileWorkerPool*>(raw);
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(self->mutex_);
      self->wake_.wait(lock, [&] { return self->stopping_ || !self->jobs_.empty(); });
      if (self->stopping_) return nullptr;
      job = std::move(self->jobs_.front());
      self->jobs_.pop_front();
    }
    job();
  }
}

}  // namespace corvanta::shell
