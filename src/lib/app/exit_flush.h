#pragma once
// How the application goes away without losing an edit: before it ends or relaunches, the
// page is asked to write its pending saves, and the end waits for the page's answer or for
// kSaveFlushTimeout, whichever comes first. One end is under way at a time; a second
// request meanwhile changes nothing, and an answer nobody waits for is ignored. Never
// touches the toolkit and never blocks: the shell keeps its loop running while it waits.

#include <chrono>
#include <optional>

namespace corvanta {

// Long enough for a few saves queued behind a slow command, short enough that a page that
// no longer answers does not keep the window from closing.
inline constexpr std::chrono::milliseconds kSaveFlushTimeout{3000};

struct ExitRequest {
  int exit_code = 0;
  bool restart = false;  // relaunch the program once it has ended
};

class ExitFlush {
 public:
  enum class Step {
    AskPage,         // emit the flush event and arm the timeout
    EndNow,          // nobody on the page would answer: carry the request out at once
    AlreadyEnding,   // an earlier request is waiting or carried out; this one is dropped
  };

  // A request to end; `page_listens` says whether the page hears the flush event.
  Step request(ExitRequest request, bool page_listens);

  // The page's answer or the timeout: the request to carry out now, once; nullopt when
  // none waits (an answer after the timeout, or one the page sent unasked).
  std::optional<ExitRequest> finish();

  bool waiting() const { return waiting_.has_value(); }

 private:
  std::optional<ExitRequest> waiting_;
  bool ended_ = false;
};

}  // namespace corvanta
