#pragma once
// Command answers too large for the page's message bridge, held until the page fetches each
// one, once, by its token. An answer is never handed out twice, and one the page never
// fetches (its document went away) is dropped after a while rather than kept for the run.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace corvanta {

// Below this size an answer keeps the message bridge: the extra fetch would cost more than
// it saves.
inline constexpr size_t kLargeAnswerBytes = 128 * 1024;

class AnswerStash {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kUnclaimedFor = std::chrono::minutes(2);

  // Holds the text and gives the token that claims it; drops answers left unclaimed too long.
  std::string put(std::string text, Clock::time_point now = Clock::now());
  // The answer, taken out of the stash; none for a token never given or already claimed.
  std::shared_ptr<std::string> take(std::string_view token);
  size_t held() const { return answers_.size(); }

 private:
  struct Held {
    std::shared_ptr<std::string> text;
    Clock::time_point since;
  };
  std::map<std::string, Held, std::less<>> answers_;
};

}  // namespace corvanta
