#pragma once
// A few threads for the page's file operations, so that a slow disk or a long read never
// holds the GTK main thread or the calls behind it. Jobs never touch GTK or the page
// reply themselves: they post their answer back to the main loop.

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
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
  // Jobs of one lane (an open file's id; 0 for none) run one at a time in posting order,
  // so that writes and reads on one open file keep the page's order.
  void post(std::function<void()> job, int64_t lane = 0);
  // Lets the jobs in progress finish, drops the rest and joins the threads.
  void stop();

 private:
  static void* thread_main(void* self);

  std::vector<pthread_t> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<int64_t, std::function<void()>>> jobs_;
  // Lanes with a job queued or running, and the jobs waiting behind it.
  std::map<int64_t, std::deque<std::function<void()>>> lanes_;
  bool stopping_ = false;
};

}  // namespace corvanta::shell
