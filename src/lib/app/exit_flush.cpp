/*
 * Tracks a single pending end: request arms it at most once, and finish hands it out once and
 * marks the application ended for good.
 */
#include "lib/app/exit_flush.h"

namespace corvanta {

ExitFlush::Step ExitFlush::request(ExitRequest request, bool page_listens) {
  if (waiting_ || ended_) return Step::AlreadyEnding;
  if (!page_listens) {
    ended_ = true;
    return Step::EndNow;
  }
  waiting_ = request;
  return Step::AskPage;
}

std::optional<ExitRequest> ExitFlush::finish() {
  std::optional<ExitRequest> request = waiting_;
  waiting_.reset();
  if (request) ended_ = true;
  return request;
}

}  // namespace corvanta
