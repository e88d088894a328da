#include "lib/app/exit_flush.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using Step = ExitFlush::Step;

bool same(const std::optional<ExitRequest>& got, ExitRequest want) {
  return got && got->exit_code == want.exit_code && got->restart == want.restart;
}

TEST(ExitFlush, WaitsForThePageAndCarriesOutTheRequestOnce) {
  for (const ExitRequest request : {ExitRequest{0, false}, ExitRequest{3, false}, ExitRequest{0, true}}) {
    ExitFlush flush;
    EXPECT_EQ(flush.request(request, /*page_listens=*/true), Step::AskPage);
    EXPECT_TRUE(flush.waiting());
    EXPECT_TRUE(same(flush.finish(), request));
    // The timeout firing after the answer (or a second answer) ends nothing twice.
    EXPECT_FALSE(flush.finish());
    EXPECT_FALSE(flush.waiting());
    // A key pressed again while the loop winds down asks the page nothing more.
    EXPECT_EQ(flush.request({0, false}, true), Step::AlreadyEnding);
  }
}

TEST(ExitFlush, ARequestWhileWaitingKeepsTheFirst) {
  ExitFlush flush;
  ASSERT_EQ(flush.request({7, false}, true), Step::AskPage);
  EXPECT_EQ(flush.request({0, true}, true), Step::AlreadyEnding);
  EXPECT_EQ(flush.request({0, false}, false), Step::AlreadyEnding);
  EXPECT_TRUE(same(flush.finish(), {7, false}));
}

TEST(ExitFlush, EndsAtOnceWhenThePageDoesNotListen) {
  ExitFlush flush;
  EXPECT_EQ(flush.request({0, true}, /*page_listens=*/false), Step::EndNow);
  EXPECT_FALSE(flush.waiting());
  EXPECT_FALSE(flush.finish());
  EXPECT_EQ(flush.request({0, false}, true), Step::AlreadyEnding);
}

TEST(ExitFlush, AnAnswerNobodyAskedForEndsNothingAndBlocksNoLaterRequest) {
  ExitFlush flush;
  EXPECT_FALSE(flush.finish());
  EXPECT_EQ(flush.request({0, false}, true), Step::AskPage);
  EXPECT_TRUE(same(flush.finish(), {0, false}));
}

}  // namespace
}  // namespace corvanta
