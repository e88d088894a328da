#pragma once
// A few threads for the page's file operations, so that a slow disk or a long read never
// holds the GTK main thread or the calls behind it. Jobs never touch GTK or the page
// reply themselves: they post their answer back to the main loop.

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "db/result.h"

namespace corvanta::shell {

class FileWorkerPool {
 public:
  FileWorkerPool() = default;
  ~FileWorkerPool();
  FileWorkerPool(const FileWorkerPool&) = delete;
  FileWorkerPool& operator=(const FileWorkerPool&) = delete;

  Status start(int threads);
  void post(std::function<void()> job);
  // Lets the jobs in progress finish, drops the rest and joins the threads.
  void stop();

 private:
  static void* thread_main(void* self);

  std::vector<pthread_t> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
};

}  // namespace corvanta::shell
