/*
 * Tests read_manifest, which turns an HTTP status and a response body into a release for one
 * platform key. The result is an error, no value, or a release with version, url, signature, notes
 * and pub_date. The first test fixes where the fields are looked up, and the second that status
 * 204 means no release. The third shows that every malformed body, and every status other than 200
 * or 204 here, is an error with an exact message, never an absent release.
 */
#include "lib/updater/manifest.h"

#include <gtest/gtest.h>

namespace corvanta::updater {
namespace {

TEST(Manifest, ReadsTheReleaseForThisPlatform) {
  struct Case {
    const char* name;
    const char* body;
    const char* version;
    const char* url;
    const char* signature;
  };
  // "name" is read as the version when "version" is absent. An entry under "platforms" for the
  // requested key wins over the top-level url and signature. The top level is used when that key
  // is not listed.
  const Case cases[] = {
      {"top level", R"({"version":"0.2.0","notes":"n","pub_date":"2026-01-01T00:00:00Z","url":"https://h/a","signature":"c2ln"})",
       "0.2.0", "https://h/a", "c2ln"},
      {"name for version", R"({"name":"0.3.0","url":"https://h/b","signature":"s"})", "0.3.0", "https://h/b", "s"},
      {"platform entry", R"({"version":"1.0.0","platforms":{"darwin-aarch64":{"url":"https://h/mac","signature":"m"},
        "linux-x86_64":{"url":"https://h/linux","signature":"l"}}})", "1.0.0", "https://h/linux", "l"},
      {"platform entry before top level", R"({"version":"1.0.0","url":"https://h/any","signature":"a",
        "platforms":{"linux-x86_64":{"url":"https://h/linux","signature":"l"}}})", "1.0.0", "https://h/linux", "l"},
      {"top level when the platform is not listed", R"({"version":"1.0.0","url":"https://h/any","signature":"a",
        "platforms":{"darwin-aarch64":{"url":"https://h/mac","signature":"m"}}})", "1.0.0", "https://h/any", "a"},
  };
  for (const Case& c : cases) {
    // The platform key is passed in explicitly, so these rows read the same on any machine.
    const auto read = read_manifest(200, c.body, "linux-x86_64");
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.error();
    ASSERT_TRUE(read->has_value()) << c.name;
    EXPECT_EQ((*read)->version, c.version) << c.name;
    EXPECT_EQ((*read)->url, c.url) << c.name;
    EXPECT_EQ((*read)->signature, c.signature) << c.name;
  }
  // Only the first row carries notes and pub_date, so it is read again to check both are kept.
  const auto full = read_manifest(200, cases[0].body, "linux-x86_64");
  EXPECT_EQ((*full)->notes, "n");
  EXPECT_EQ((*full)->pub_date, "2026-01-01T00:00:00Z");
  // This expectation holds only on builds whose platform key is linux-x86_64.
  EXPECT_EQ(platform_key(), "linux-x86_64");
}

TEST(Manifest, NoContentMeansNoRelease) {
  // A 204 with an empty body is no release. The same empty body under 200 is an invalid-JSON error
  // in the next test.
  const auto read = read_manifest(204, "", "linux-x86_64");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_FALSE(read->has_value());
}

TEST(Manifest, AnythingUnreadableIsAnErrorNeverNoUpdate) {
  struct Case {
    long status;
    const char* body;
    const char* error;
  };
  // Each row makes one thing wrong so that its own message shows. Without a top-level url, a
  // platforms map lacking the key gives "no release for" the key. Statuses 404 and 500 fail on the
  // status alone, so even the valid manifest under 500 is refused.
  const Case cases[] = {
      {200, "", "the manifest is not valid JSON"},
      {200, "{\"version\":", "the manifest is not valid JSON"},
      {200, "<html>", "the manifest is not valid JSON"},
      {200, "[]", "the manifest is not a JSON object"},
      {200, R"({"url":"https://h/a","signature":"s"})", "the manifest has no \"version\""},
      {200, R"({"version":2,"url":"https://h/a","signature":"s"})", "the manifest's \"version\" is not a text"},
      {200, R"({"version":"latest","url":"https://h/a","signature":"s"})",
       "the manifest's version \"latest\" is not a semantic version"},
      {200, R"({"version":"1.0.0","signature":"s"})", "the manifest has no \"url\""},
      {200, R"({"version":"1.0.0","url":"https://h/a"})", "the manifest has no \"signature\""},
      {200, R"({"version":"1.0.0","url":"","signature":"s"})", "the manifest's \"url\" is empty"},
      {200, R"({"version":"1.0.0","url":["https://h/a"],"signature":"s"})", "the manifest's \"url\" is not a text"},
      {200, R"({"version":"1.0.0","notes":7,"url":"https://h/a","signature":"s"})",
       "the manifest's \"notes\" is not a text"},
      {200, R"({"version":"1.0.0","pub_date":{},"url":"https://h/a","signature":"s"})",
       "the manifest's \"pub_date\" is not a text"},
      {200, R"({"version":"1.0.0","platforms":[]})", "the manifest's \"platforms\" is not an object"},
      {200, R"({"version":"1.0.0","platforms":{"darwin-aarch64":{"url":"https://h/m","signature":"m"}}})",
       "the manifest has no release for linux-x86_64"},
      {200, R"({"version":"1.0.0","platforms":{"linux-x86_64":"https://h/l"}})",
       "the manifest's release for linux-x86_64 is not an object"},
      {200, R"({"version":"1.0.0","platforms":{"linux-x86_64":{"url":"https://h/l"}}})",
       "the manifest's release for linux-x86_64 has no \"signature\""},
      {404, "not found", "the release server answered with status 404"},
      {500, R"({"version":"9.0.0","url":"https://h/a","signature":"s"})",
       "the release server answered with status 500"},
  };
  // Every row must fail with exactly its message; none may come back as ok with no value.
  for (const Case& c : cases) {
    const auto read = read_manifest(c.status, c.body, "linux-x86_64");
    ASSERT_FALSE(read.ok()) << c.body;
    EXPECT_EQ(read.error(), c.error) << c.body;
  }
}

}  // namespace
}  // namespace corvanta::updater
