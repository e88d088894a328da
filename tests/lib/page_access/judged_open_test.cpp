// Opening first and judging what was opened: the judge sees where the kernel really
// landed, and nothing is changed before it has admitted that.

#include "lib/page_access/judged_open.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/test_support.h"

namespace corvanta {
namespace {

std::string content_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

class JudgedOpen : public ::testing::Test {
 protected:
  JudgedOpen() {
    testing::make_dir(inside_);
    testing::make_dir(outside_);
    testing::write_file(outside_ + "/kept.txt", "kept");
    ::symlink((outside_ + "/kept.txt").c_str(), (inside_ + "/to-kept").c_str());
    ::symlink((outside_ + "/new.txt").c_str(), (inside_ + "/dangling").c_str());
    ::symlink(outside_.c_str(), (inside_ + "/to-outside").c_str());
  }

  // Admits only what lies below the inside folder, and remembers what it was shown.
  PathJudge inside_only() {
    return [this](const std::string& real) -> Status {
      judged_.push_back(real);
      if (real.rfind(inside_ + "/", 0) == 0) return {};
      return fail("outside: " + real);
    };
  }

  testing::TempDir root_;
  const std::string inside_ = root_ / "inside";
  const std::string outside_ = root_ / "outside";
  std::vector<std::string> judged_;
};

TEST_F(JudgedOpen, TheJudgeSeesWhereLinksReallyLead) {
  struct Case {
    const char* name;
    std::function<bool()> admitted;
    std::string judged;  // the last real path the judge was shown
  };
  const Case cases[] = {
      {"read through a link", [&] { return open_judged_for_reading(inside_ + "/to-kept", inside_only(), "read").ok(); },
       outside_ + "/kept.txt"},
      {"list through a link", [&] { return open_judged_folder(inside_ + "/to-outside", inside_only(), "list").ok(); },
       outside_},
      {"a missing path below a link",
       [&] { return judge_path(inside_ + "/to-outside/missing/x", inside_only(), "check").ok(); },
       outside_ + "/missing/x"},
  };
  for (const Case& c : cases) {
    judged_.clear();
    EXPECT_FALSE(c.admitted()) << c.name;
    ASSERT_FALSE(judged_.empty()) << c.name;
    EXPECT_EQ(judged_.back(), c.judged) << c.name;
  }
}

TEST_F(JudgedOpen, NothingChangesBeforeTheJudgeAdmitsIt) {
  // Truncating through a link to a file outside: refused, and the file keeps its bytes.
  EXPECT_FALSE(open_judged_for_writing(inside_ + "/to-kept", O_WRONLY | O_TRUNC, inside_only(), "open").ok());
  EXPECT_EQ(content_of(outside_ + "/kept.txt"), "kept");
  // A new file is never made through a link at its name, whatever the judge says.
  const Result<JudgedFile> created =
      open_judged_for_writing(inside_ + "/dangling", O_WRONLY | O_CREAT, admit_every_path(), "open");
  EXPECT_FALSE(created.ok());
  EXPECT_FALSE(std::ifstream(outside_ + "/new.txt").good());
  // A plain new file is made in the judged folder.
  const Result<JudgedFile> made = open_judged_for_writing(inside_ + "/fresh.txt", O_WRONLY | O_CREAT, inside_only(), "open");
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(made->real, inside_ + "/fresh.txt");
}

TEST_F(JudgedOpen, AHandleOfThisProcessIsNoWayIn) {
  // /proc/self/fd links reach whatever this process has open, whatever its name.
  const int held = ::open((outside_ + "/kept.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  const std::string magic = "/proc/self/fd/" + std::to_string(held);
  const Result<JudgedFile> read = open_judged_for_reading(magic, admit_every_path(), "read");
  ::close(held);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().find("Too many levels of symbolic links"), std::string::npos) << read.error();
}

}  // namespace
}  // namespace corvanta
