/*
 * Holds answers in a map keyed by random token: put sweeps out entries unclaimed longer than
 * kUnclaimedFor before storing, and take erases what it finds, so each token yields its text once.
 */
#include "lib/page_access/answer_stash.h"

#include <glib.h>

namespace corvanta {

std::string AnswerStash::put(std::string text, Clock::time_point now) {
  for (auto it = answers_.begin(); it != answers_.end();) {
    // An entry must be strictly older than the limit to go, so an answer exactly two minutes old
    // stays.
    it = now - it->second.since > kUnclaimedFor ? answers_.erase(it) : std::next(it);
  }
  // Random, so that a token cannot be guessed from an earlier one.
  gchar* raw = g_uuid_string_random();
  std::string token(raw);
  g_free(raw);
  answers_[token] = Held{std::make_shared<std::string>(std::move(text)), now};
  return token;
}

std::shared_ptr<std::string> AnswerStash::take(std::string_view token) {
  const auto it = answers_.find(token);
  if (it == answers_.end()) return nullptr;
  std::shared_ptr<std::string> text = std::move(it->second.text);
  answers_.erase(it);
  return text;
}

}  // namespace corvanta
