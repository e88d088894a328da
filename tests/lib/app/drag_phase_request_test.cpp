/*
 * Tests read_drag_phase_request, which turns a JSON argument object into a WindowEvent. The phase
 * text picks the kind, and the optional paths list and x and y numbers fill in the paths and the
 * position. The second test runs a table of malformed arguments and expects each one to fail with
 * one exact message.
 */
#include "lib/app/drag_phase_request.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using Json = nlohmann::json;

TEST(DragPhaseRequest, ReadsPhasesPathsAndPosition) {
  // y is given as the integer 80 and x as 120.5, so whole numbers and fractions are both accepted
  // wherever a number is read.
  const Result<WindowEvent> drop =
      read_drag_phase_request({{"phase", "drop"}, {"paths", {"/a", "/b c"}}, {"x", 120.5}, {"y", 80}});
  ASSERT_TRUE(drop.ok()) << drop.error();
  EXPECT_EQ(drop->kind, WindowEvent::Kind::DragDrop);
  EXPECT_EQ(drop->paths, (std::vector<std::string>{"/a", "/b c"}));
  EXPECT_EQ(drop->position.x, 120.5);
  EXPECT_EQ(drop->position.y, 80);
  // A leave phase with no paths and no coordinates still succeeds, so those three keys are
  // optional.
  const Result<WindowEvent> leave = read_drag_phase_request({{"phase", "leave"}});
  ASSERT_TRUE(leave.ok());
  EXPECT_EQ(leave->kind, WindowEvent::Kind::DragLeave);
}

TEST(DragPhaseRequest, BadArgumentsAreErrors) {
  // Each pair holds an argument value and the exact error text expected. A null phase fails the
  // same way a number does. A phase text that is not known gets its own shorter message, without
  // the invalid drag phase prefix.
  const std::pair<Json, const char*> cases[] = {
      {Json::array({"enter"}), "invalid drag phase: expected an object of arguments"},
      {Json(7), "invalid drag phase: expected an object of arguments"},
      {Json::object(), "invalid drag phase: phase must be a text"},
      {{{"phase", 1}}, "invalid drag phase: phase must be a text"},
      {{{"phase", nullptr}}, "invalid drag phase: phase must be a text"},
      {{{"phase", "hover"}}, "unknown drag phase"},
      {{{"phase", "enter"}, {"paths", "/a"}}, "invalid drag phase: paths must be a list of texts"},
      {{{"phase", "enter"}, {"paths", {"/a", 3}}}, "invalid drag phase: paths must be a list of texts"},
      {{{"phase", "over"}, {"x", "10"}}, "invalid drag phase: x must be a number"},
      {{{"phase", "over"}, {"x", 1}, {"y", nullptr}}, "invalid drag phase: y must be a number"},
      {{{"phase", "over"}, {"y", {{"v", 1}}}}, "invalid drag phase: y must be a number"},
  };
  for (const auto& [args, error] : cases) {
    const Result<WindowEvent> event = read_drag_phase_request(args);
    // The dumped arguments name the failing case, since the loop gives it no other label.
    ASSERT_FALSE(event.ok()) << args.dump();
    EXPECT_EQ(event.error(), error) << args.dump();
  }
}

}  // namespace
}  // namespace corvanta
