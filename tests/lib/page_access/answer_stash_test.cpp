/*
 * Checks AnswerStash, which keeps answer texts under the tokens put returns and hands each one
 * back through take only once. An answer left unclaimed longer than kUnclaimedFor is dropped when
 * a later put runs.
 */
#include "lib/page_access/answer_stash.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

TEST(AnswerStash, GivesEachAnswerOnceAndOnlyToItsToken) {
  AnswerStash stash;
  const std::string first = stash.put("[1,2,3]");
  const std::string second = stash.put("\"two\"");
  EXPECT_NE(first, second);
  // An unknown token yields nullptr and leaves the held answers untouched.
  EXPECT_EQ(stash.take("not-a-token"), nullptr);
  auto taken = stash.take(second);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, "\"two\"");
  EXPECT_EQ(stash.take(second), nullptr);  // claimed already
  EXPECT_EQ(*stash.take(first), "[1,2,3]");
  // held counts unclaimed answers, so it is zero once both have been taken.
  EXPECT_EQ(stash.held(), 0u);
}

TEST(AnswerStash, DropsAnswersLeftUnclaimedOnTheNextPut) {
  AnswerStash stash;
  // Starting from the clock's epoch makes each put time an exact offset from start.
  const auto start = AnswerStash::Clock::time_point{};
  const std::string stale = stash.put("old", start);
  const std::string fresh = stash.put("recent", start + AnswerStash::kUnclaimedFor);
  (void)stash.put("new", start + AnswerStash::kUnclaimedFor + std::chrono::seconds(1));
  // At the third put, stale is kUnclaimedFor plus one second old and is dropped, while fresh is
  // only one second old and stays.
  EXPECT_EQ(stash.take(stale), nullptr);
  ASSERT_NE(stash.take(fresh), nullptr);
}

}  // namespace
}  // namespace corvanta
