/*
 * Checks that resolve_links turns an absolute path into the path the kernel would reach, following
 * absolute, relative and chained links in turn. Parts that do not exist are joined lexically, and
 * a .. applies after the link before it has been followed. Expected values are built on the
 * resolved temp root. A link loop, a relative path, an empty path and a path holding a NUL are all
 * refused.
 */
#include "lib/page_access/link_resolution.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/test_support.h"

namespace corvanta {
namespace {

void link(const std::string& target, const std::string& at) {
  ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
}

TEST(LinkResolution, FollowsLinksLikeTheKernelAndJoinsMissingPartsLexically) {
  testing::TempDir scratch;
  const std::string root = *resolve_links(scratch.path());  // the temp folder may sit behind a link
  testing::make_dir(root + "/real/docs");
  testing::make_dir(root + "/outside");
  link(root + "/outside", root + "/real/out");
  link("../outside", root + "/real/rel");
  link("docs", root + "/real/inside");
  link(root + "/outside/new.txt", root + "/real/dangling");
  link(root + "/real", root + "/home");
  // a and b point at each other, so resolving /home/a never ends and must fail.
  link("b", root + "/real/a");
  link("a", root + "/real/b");
  // Worked case /home/out/../docs: home leads to real, out leads to /outside, and .. climbs to
  // root, giving /docs. In /home/missing/../out, the missing part is cancelled lexically and out
  // is still followed as a link.
  const std::pair<std::string, std::string> cases[] = {
      {"/real/docs", "/real/docs"},
      {"/home", "/real"},
      {"/home/docs/x.txt", "/real/docs/x.txt"},
      {"/home/out", "/outside"},
      {"/home/rel/secret.txt", "/outside/secret.txt"},
      {"/home/inside/../out", "/outside"},
      {"/home/dangling", "/outside/new.txt"},
      // ".." after a link climbs from where the link leads, as an open would.
      {"/home/out/../docs", "/docs"},
      {"/home/missing/../out", "/outside"},
      {"/home/missing/more/../../docs/./x", "/real/docs/x"},
      {"//home///docs/", "/real/docs"},
  };
  for (const auto& [path, expected] : cases) {
    const Result<std::string> real = resolve_links(root + path);
    ASSERT_TRUE(real.ok()) << path << ": " << real.error();
    EXPECT_EQ(*real, root + expected) << path;
  }
  EXPECT_EQ(*resolve_links("/"), "/");
  // A .. above the root stays at the root.
  EXPECT_EQ(*resolve_links("/.."), "/");

  for (const std::string& bad : {root + "/home/a", std::string("relative/x"), std::string(),
                                 root + std::string("/real\0/x", 8)}) {
    EXPECT_FALSE(resolve_links(bad).ok()) << bad;
  }
  // A NUL is refused with kNulPathError even when the text before it names a real file.
  EXPECT_EQ(resolve_links(std::string("/etc/hostname\0/../x", 19)).error(), kNulPathError);
}

}  // namespace
}  // namespace corvanta
