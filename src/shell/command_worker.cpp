/*
 * Runs posted jobs one at a time, in posting order, on a single pthread whose stack size is set
 * before it is created. post appends under the mutex and wakes the thread. The thread takes the
 * front job and runs it with the lock released. stop sets the stopping flag, discards whatever is
 * still queued and joins the thread. Once stopping, post drops new jobs.
 */
#include "shell/command_worker.h"

#include <cstring>

#include "lib/app/app_startup.h"

namespace corvanta::shell {

CommandWorker::~CommandWorker() { stop(); }

Status CommandWorker::start(const char* name) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int rc = pthread_attr_setstacksize(&attributes, kStartupThreadStack);
  // The thread is only created if the stack size was accepted, so rc carries the first failure to
  // the one error return below.
  if (rc == 0) rc = pthread_create(&thread_, &attributes, &CommandWorker::thread_main, this);
  pthread_attr_destroy(&attributes);
  if (rc != 0) return fail(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_setname_np(thread_, name);
  running_ = true;
  return {};
}

void CommandWorker::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void CommandWorker::stop() {
  // running_ is set only after a successful start, so without it there is no thread to join.
  if (!running_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  pthread_join(thread_, nullptr);
  running_ = false;
}

void* CommandWorker::thread_main(void* raw) {
  auto* self = static_cast<CommandWorker*>(raw);
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(self->mutex_);
      self->wake_.wait(lock, [&] { return self->stopping_ || !self->jobs_.empty(); });
      // Stopping is checked before the queue, so the thread leaves even if jobs remain.
      if (self->stopping_) return nullptr;
      job = std::move(self->jobs_.front());
      self->jobs_.pop_front();
    }
    // The job runs outside the lock, so post from other threads never waits for a job to finish.
    job();
  }
}

}  // namespace corvanta::shell
