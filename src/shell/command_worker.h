#pragma once
// One serial thread for the page's own commands (and one for the updater's operations):
// jobs run in arrival order and never on the GTK main thread.

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "db/result.h"

namespace corvanta::shell {

class CommandWorker {
 public:
  CommandWorker() = default;
  ~CommandWorker();
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;

  Status start(const char* name = "commands");  // a thread with an 8 MiB stack
  void post(std::function<void()> job);
  // Lets the job in progress finish, drops the rest and joins the thread.
  void stop();

 private:
  static void* thread_main(void* self);

  pthread_t thread_{};
  bool running_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
};

}  // namespace corvanta::shell
