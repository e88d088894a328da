/*
 * Tests the path and text helpers from db/files/path_facts.h on fixed strings, with no disk
 * access. last_component and parent_path skip repeated and trailing slashes and '.' steps. They
 * give no name for '..', '.', '/' or an empty path, and a bare name's parent is empty. The text
 * helpers map case and trim white space by Unicode rules, keep any text after an embedded NUL, and
 * replace invalid UTF-8 with U+FFFD.
 */
#include "db/files/path_facts.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>


namespace corvanta {
namespace {

struct PathCase {
  std::string path;
  std::optional<std::string> name;
  std::optional<std::string> parent;
};

TEST(PathFacts, LastComponentAndParent) {
  // '/tmp/./a' drops the inner '.' step, but './a' keeps '.' as its parent. '/tmp/..' has no name,
  // yet its parent is '/tmp', the text before the step, not the folder it resolves to.
  const PathCase cases[] = {
      {"/tmp/report.final.pdf", "report.final.pdf", "/tmp"},
      {"/tmp/dir/", "dir", "/tmp"},
      {"/tmp//dir//", "dir", "/tmp"},
      {"/tmp/.", "tmp", "/"},
      {"/tmp/./a", "a", "/tmp"},
      {"/", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"/tmp/..", std::nullopt, "/tmp"},
      {"..", std::nullopt, ""},
      {"a", "a", ""},
      {"./a", "a", "."},
      {".", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto name = last_component(c.path);
    EXPECT_EQ(name ? std::optional<std::string>(std::string(*name)) : std::nullopt, c.name);
    auto parent = parent_path(c.path);
    EXPECT_EQ(parent ? std::optional<std::string>(std::string(*parent)) : std::nullopt, c.parent);
  }
}

TEST(PathFacts, Extension) {
  // The extension is the text after the last dot. A name whose only dot leads has none, 'name.'
  // has an empty one, and '..' has none.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"report.final.pdf", "pdf"}, {".profile", std::nullopt}, {".a.b", "b"},
      {"name.", ""},               {"noext", std::nullopt},   {"..", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    auto ext = extension_of(name);
    EXPECT_EQ(ext ? std::optional<std::string>(std::string(*ext)) : std::nullopt, expected);
  }
}

TEST(PathFacts, TextHelpers) {
  EXPECT_EQ(unicode_upper("straße"), "STRASSE");
  EXPECT_EQ(unicode_lower("UP"), "up");
  EXPECT_EQ(trim_unicode_space("\u00a0 \t name \u3000\n"), "name");
  EXPECT_EQ(trim_unicode_space("   "), "");
  EXPECT_TRUE(is_valid_utf8(std::string("a\0b", 3)));
  EXPECT_FALSE(is_valid_utf8("\xff"));
  // The lone 0xff byte becomes U+FFFD, whose UTF-8 form is the three bytes EF BF BD.
  EXPECT_EQ(lossy_utf8("a\xff"), "a\xef\xbf\xbd");
}

TEST(PathFacts, CaseMappingKeepsTheTextAfterANul) {
  using namespace std::string_literals;
  EXPECT_EQ(unicode_lower("DOWN\0Sideways"s), "down\0sideways"s);
  EXPECT_EQ(unicode_lower("\0UP\0"s), "\0up\0"s);
  EXPECT_EQ(unicode_upper("pdf\0stra\u00dfe"s), "PDF\0STRASSE"s);
  // This must differ from the text cut at the NUL, which shows that the whole string was mapped.
  EXPECT_NE(unicode_lower("created\0x"s), "created");
}

TEST(PathFacts, EveryUnicodeWhiteSpaceIsTrimmed) {
  // The whole White_Space property, one character at a time.
  const char32_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,
                             0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
                             0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  for (char32_t space : spaces) {
    char utf8[8] = {};
    // The buffer starts zeroed because g_unichar_to_utf8 writes the bytes without a terminating
    // NUL; eight bytes exceed the longest sequence.
    g_unichar_to_utf8(space, utf8);
    SCOPED_TRACE(static_cast<uint32_t>(space));
    EXPECT_EQ(trim_unicode_space(utf8), "");
    EXPECT_EQ(trim_unicode_space(std::string(utf8) + "a" + utf8 + "b" + utf8), std::string("a") + utf8 + "b");
  }
  // Look-alikes that are not white space stay.
  EXPECT_EQ(trim_unicode_space("\u200b"), "\u200b");  // zero width space
  // A NUL byte is not white space, so trimming keeps it.
  EXPECT_EQ(trim_unicode_space(std::string("\0", 1)), std::string("\0", 1));
}

}  // namespace
}  // namespace corvanta
