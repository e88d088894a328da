#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/views/timeline_order.h"

namespace corvanta {
namespace {

std::vector<std::string> sorted_paths(std::vector<TimelineEntry> entries, const std::string& sort_by) {
  sort_timeline_entries(entries, sort_by);
  std::vector<std::string> paths;
  for (const auto& entry : entries) paths.push_back(entry.path);
  return paths;
}

constexpr std::optional<int64_t> none = std::nullopt;

// created, modified, path
const std::vector<TimelineEntry> kMixed = {
    {3000, 1000, "/f/a"},  // created last, modified first
    {1000, 3000, "/f/b"},  // created first, modified last
    {none, 2000, "/f/c"},  // no creation time
    {2500, none, "/f/d"},  // no modification time
    {none, none, "/f/e"},  // no time at all
};

TEST(TimelineOrder, SortsByTheChosenTimeFallingBackToTheOther) {
  struct Case {
    std::string sort_by;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"modified", {"/f/a", "/f/c", "/f/d", "/f/b", "/f/e"}},
      {"", {"/f/a", "/f/c", "/f/d", "/f/b", "/f/e"}},
      {"creation", {"/f/a", "/f/c", "/f/d", "/f/b", "/f/e"}},
      {"created", {"/f/b", "/f/c", "/f/d", "/f/a", "/f/e"}},
      {"CrEaTeD", {"/f/b", "/f/c", "/f/d", "/f/a", "/f/e"}},
      {std::string("created\0x", 9), {"/f/a", "/f/c", "/f/d", "/f/b", "/f/e"}},  // not "created"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sorted_paths(kMixed, c.sort_by), c.expected) << "sort by '" << c.sort_by << "'";
  }
}

TEST(TimelineOrder, BreaksTiesByPathBytes) {
  const std::vector<TimelineEntry> tied = {
      {none, 500, "/f/z"},
      {none, 500, "/f/\xC3\xA9"},  // bytes above 0x7f sort after ASCII
      {none, 500, "/f/ab/c"},
      {none, 500, "/f/ab"},  // a prefix sorts before the longer path
      {none, 400, "/f/zz"},
      {none, none, "/f/a"},
      {none, none, "/f/0"},
  };
  EXPECT_EQ(sorted_paths(tied, "modified"),
            (std::vector<std::string>{"/f/zz", "/f/ab", "/f/ab/c", "/f/z", "/f/\xC3\xA9", "/f/0", "/f/a"}));
}

}  // namespace
}  // namespace corvanta
