/*
 * Checks components_beneath, which judges from the text of a folder and a path alone whether the
 * path lies strictly below the folder. When it does, it answers the components between them. Each
 * row holds either those components or the exact refusal message, and a null error marks a row
 * that must be admitted.
 */
#include "lib/page_access/safe_create.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvanta {
namespace {

TEST(SafeCreate, PathsBelowAFolderAreJudgedByTheirText) {
  using Parts = std::vector<std::string>;
  // Repeated slashes and "." parts are ignored on both sides. The folder itself, however it is
  // spelled, is not below itself. "Planet" is not below "Plan" because matching goes by whole
  // components. A ".." in either the path or the folder is refused rather than resolved.
  const struct {
    const char* folder;
    const char* path;
    Parts below;   // when admitted
    const char* error;  // when refused
  } cases[] = {
      {"/home/u/Plan", "/home/u/Plan/a/b.txt", {"a", "b.txt"}, nullptr},
      {"/home/u/Plan/", "/home/u//Plan/./a//b.txt", {"a", "b.txt"}, nullptr},
      {"/", "/etc", {"etc"}, nullptr},
      {"/home/u/Plan", "/home/u/Plan", {}, "/home/u/Plan does not lie below /home/u/Plan"},
      {"/home/u/Plan", "/home/u/Plan/.", {}, "/home/u/Plan/. does not lie below /home/u/Plan"},
      {"/home/u/Plan", "/home/u/Planet/a", {}, "/home/u/Planet/a does not lie below /home/u/Plan"},
      {"/home/u/Plan", "/home/u/other", {}, "/home/u/other does not lie below /home/u/Plan"},
      {"/home/u/Plan", "/home/u/Plan/../other", {}, "the path /home/u/Plan/../other may not hold a \"..\" component"},
      {"/home/u/Plan", "/home/u/Plan/a/..", {}, "the path /home/u/Plan/a/.. may not hold a \"..\" component"},
      {"/home/u/x/../Plan", "/home/u/Plan/a", {}, "the path /home/u/x/../Plan may not hold a \"..\" component"},
      {"/home/u/Plan", "Plan/a", {}, "Plan/a is not an absolute path"},
      {"Plan", "/home/u/Plan/a", {}, "Plan is not an absolute path"},
      {"", "/home/u/Plan/a", {}, " is not an absolute path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " | " + c.path);
    const Result<Parts> below = components_beneath(c.folder, c.path);
    if (c.error) {
      ASSERT_FALSE(below.ok());
      EXPECT_EQ(below.error(), c.error);
    } else {
      ASSERT_TRUE(below.ok()) << below.error();
      EXPECT_EQ(*below, c.below);
    }
  }
  // The explicit length of 25 keeps the NUL inside the string. Read as a C string it would end at
  // "/home/u/Plan/a" and be admitted, so the NUL must be refused first.
  const std::string smuggled("/home/u/Plan/a\0/../../etc", 25);
  EXPECT_EQ(components_beneath("/home/u/Plan", smuggled).error(), "the path may not hold a NUL byte");
}

}  // namespace
}  // namespace corvanta
