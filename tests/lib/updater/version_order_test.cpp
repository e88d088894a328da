/*
 * Tests parse_release_version and compare_versions. Each pair of version texts must order both
 * ways under semantic versioning. Equal texts, and texts that differ only in build metadata, must
 * compare equal, and malformed texts must fail to parse.
 */
#include "lib/updater/version_order.h"

#include <gtest/gtest.h>

namespace corvanta::updater {
namespace {

// Parses both texts and compares them; a text that does not parse records a failure naming both
// inputs.
std::strong_ordering order(const char* a, const char* b) {
  const auto left = parse_release_version(a);
  const auto right = parse_release_version(b);
  if (!left || !right) ADD_FAILURE() << a << " / " << b;
  return compare_versions(*left, *right);
}

TEST(VersionOrder, OrdersReleasesBySemanticVersion) {
  struct Case {
    const char* older;
    const char* newer;
  };
  const Case cases[] = {
      {"1.9.0", "1.10.0"},          // by number, not by text
      {"9.0.0", "10.0.0"},
      {"0.1.0", "0.1.1"},
      {"1.99.99", "2.0.0"},
      {"1.0.0-rc.1", "1.0.0"},      // a pre-release comes before its release
      {"1.0.0-alpha", "1.0.0-alpha.1"},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta"},  // numeric identifiers before others
      {"1.0.0-beta.2", "1.0.0-beta.11"},
      {"1.0.0-beta", "1.0.0-rc"},
      {"0.1.0", "0.2.0-alpha"},
  };
  // Each pair is checked in both directions, so a comparison that answered less for either order
  // would fail.
  for (const Case& c : cases) {
    EXPECT_EQ(order(c.older, c.newer), std::strong_ordering::less) << c.older << " < " << c.newer;
    EXPECT_EQ(order(c.newer, c.older), std::strong_ordering::greater) << c.newer << " > " << c.older;
  }
  EXPECT_EQ(order("0.1.0", "0.1.0"), std::strong_ordering::equal);
  EXPECT_EQ(order("1.0.0+build.7", "1.0.0"), std::strong_ordering::equal);  // build metadata is no newer
}

TEST(VersionOrder, RefusesTextsThatAreNoVersion) {
  // Refused: wrong part counts, a leading v, leading zeros, empty or zero-led pre-release parts,
  // empty build metadata, spaces, a negative part, a part too large, and non-ASCII text.
  for (const char* bad : {"", "1.0", "1.0.0.0", "v1.0.0", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0+", "1.0.0-a..b",
                          "1.0.0 ", " 1.0.0", "1.-1.0", "99999999999999999999.0.0", "1.0.0-é"}) {
    EXPECT_FALSE(parse_release_version(bad).ok()) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace corvanta::updater
