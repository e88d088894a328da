/*
 * Checks CapabilityAuthority as built from the main window's capability. This covers the
 * per-window list of allowed operations, the path scope of each operation, the URL scope of
 * opener.open_url, and the helpers normalize_absolute_path and path_matches. Path checks take
 * PathVariables, home folder first and downloads second, which the scopes are expanded against.
 * The LinkedHome fixture reaches its home folder through a link that holds further links leading
 * out, so scoped operations are judged by where a path really leads.
 */
#include "lib/page_access/capabilities.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>

#include "lib/app/app_config.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

// Home folder first, downloads folder second, matching the order the fixture below uses.
const PathVariables kVars{"/home/u", "/home/u/Downloads"};

CapabilityAuthority main_authority() { return CapabilityAuthority(main_window_capability()); }

TEST(Capabilities, MainWindowAllowsTheListedOperationsOnly) {
  const Capability capability = main_window_capability();
  EXPECT_EQ(capability.window_label, "main");
  std::set<std::string> unique;
  for (const auto& op : capability.operations) unique.insert(op.plugin + "." + op.operation);
  // There are 113 entries and 113 distinct plugin.operation pairs, so no operation is listed
  // twice.
  EXPECT_EQ(capability.operations.size(), 113u);
  EXPECT_EQ(unique.size(), 113u);

  const CapabilityAuthority authority = main_authority();
  for (const char* allowed : {"event.listen", "path.resolve_directory", "dialog.save", "fs.write_file",
                              "opener.reveal_item_in_dir", "process.restart", "updater.download_and_install"}) {
    const std::string name = allowed;
    const size_t dot = name.find('.');
    // Each name splits at its first dot into plugin and operation.
    EXPECT_TRUE(authority.check_operation("main", name.substr(0, dot), name.substr(dot + 1)).ok()) << name;
  }
  const Status removal = authority.check_operation("main", "fs", "remove");
  ASSERT_FALSE(removal.ok());
  // The refusal text names the plugin.operation pair and the quoted window label.
  EXPECT_EQ(removal.error(), "fs.remove not allowed: it is not in the capabilities of window \"main\"");
  EXPECT_FALSE(authority.check_operation("main", "shell", "execute").ok());
  // A window label with no capability is refused even an operation that main may use.
  EXPECT_FALSE(authority.check_operation("other", "event", "listen").ok());
  // An operation that check_operation refuses is also refused by check_path, whatever the path.
  EXPECT_FALSE(authority.check_path("main", "fs", "remove", "/home/u/a", kVars).ok());
}

TEST(Capabilities, PathScopes) {
  struct Case {
    const char* plugin;
    const char* operation;
    const char* path;
    bool allowed;
  };
  // Scoped paths are compared after lexical normalising: /home/u/../etc becomes /home/etc and is
  // refused, and /home/u/./a.txt becomes /home/u/a.txt and passes. Matching is by segment, so
  // /home/user2 and /home/uu are not under /home/u. Relative paths are refused even for operations
  // that may reach any path.
  const Case cases[] = {
      // Writing and reading whole files reach any path.
      {"fs", "write_file", "/mnt/other-volume/map.pdf", true},
      {"fs", "read_text_file", "/etc/passwd", true},
      {"fs", "mkdir", "/var/tmp/new", true},
      // The rest only the home and downloads folders and their direct children.
      {"fs", "exists", "/home/u", true},
      {"fs", "exists", "/home/u/a.txt", true},
      {"fs", "exists", "/home/u/.hidden", true},
      {"fs", "exists", "/home/u/a/b.txt", false},
      {"fs", "exists", "/home/u/Downloads/x.pdf", true},
      {"fs", "read_dir", "/home/u/Downloads/x/y", false},
      {"fs", "read_dir", "/etc", false},
      {"fs", "exists", "/home/u/../etc", false},
      {"fs", "exists", "/home/u/./a.txt", true},
      {"fs", "exists", "/home/user2", false},
      {"fs", "exists", "relative.txt", false},
      {"fs", "read_text_file", "relative.txt", false},
      // Opening with the default application: under the home folder only.
      {"opener", "open_path", "/home/u/docs/brief.pdf", true},
      {"opener", "open_path", "/home/u/../etc/passwd", false},
      {"opener", "open_path", "/tmp/brief.pdf", false},
      {"opener", "open_path", "/home/uu/brief.pdf", false},
      // Revealing has no path restriction.
      {"opener", "reveal_item_in_dir", "/tmp/brief.pdf", true},
  };
  const CapabilityAuthority authority = main_authority();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plugin) + "." + c.operation + " " + c.path);
    const Status status = authority.check_path("main", c.plugin, c.operation, c.path, kVars);
    EXPECT_EQ(status.ok(), c.allowed) << (status.ok() ? "" : status.error());
  }
  const Status refused = authority.check_path("main", "opener", "open_path", "/tmp/brief.pdf", kVars);
  // The refusal names the path as given and the plugin.operation whose scope it missed.
  EXPECT_EQ(refused.error(), "forbidden path: /tmp/brief.pdf is outside the allowed scope of opener.open_path");
}

TEST(Capabilities, UnknownFoldersAdmitNothingThroughTheirVariable) {
  const CapabilityAuthority authority = main_authority();
  // With no downloads folder known, its scope admits nothing, so /x, a direct child of the root,
  // is refused while the home folder's children still pass.
  const PathVariables no_download{"/home/u", ""};
  EXPECT_FALSE(authority.check_path("main", "fs", "exists", "/x", no_download).ok());
  EXPECT_TRUE(authority.check_path("main", "fs", "exists", "/home/u/x", no_download).ok());
}

TEST(Capabilities, UrlScopes) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // Scheme comparison ignores case, so HTTPS passes. http, https, mailto and tel are admitted, and
  // file, javascript, ftp and corvanta are refused.
  const Case cases[] = {
      {"https://example.org/a?b=c", true}, {"http://example.org", true}, {"HTTPS://example.org", true},
      {"mailto:someone@example.org", true}, {"tel:+15550100", true},     {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},      {"corvanta://localhost/", false}, {"ftp://example.org", false},
  };
  const CapabilityAuthority authority = main_authority();
  for (const Case& c : cases) {
    EXPECT_EQ(authority.check_url("main", "opener", "open_url", c.url).ok(), c.allowed) << c.url;
  }
}

TEST(Capabilities, NormalisesAbsolutePathsLexically) {
  // Worked cases: in /a/b/../c the .. removes b, giving /a/c. A .. above the root stays at /.
  // Repeated and trailing slashes are dropped. A relative input comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"/a/./b//c/", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"/../..", "/"}, {"/", "/"},
      {"/home/u/../etc/passwd", "/home/etc/passwd"}, {"rel/../x", "rel/../x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normalize_absolute_path(in), out) << in;
}

TEST(Capabilities, GlobsMatchBySegment) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  };
  const Case cases[] = {
      {"/**", "/", true},          {"/**", "/a/b/c", true},         {"/h/*", "/h/a", true},
      {"/h/*", "/h", false},       {"/h/*", "/h/a/b", false},       {"/h/**", "/h", true},
      {"/h/**/z", "/h/z", true},   {"/h/**/z", "/h/a/b/z", true},   {"/h/**/z", "/h/a/b/y", false},
      {"/h/*.pdf", "/h/a.pdf", true}, {"/h/*.pdf", "/h/a.txt", false}, {"/h", "/h", true},
  };
  for (const Case& c : cases) EXPECT_EQ(path_matches(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

// A fake home folder that is itself a link, holding links that lead out of it.
class LinkedHome : public ::testing::Test {
 protected:
  // Layout: home links to real-home. Inside real-home, out links outside by absolute path and rel
  // by relative path, etc links to /etc, inside links to docs within, dangling points at a missing
  // file outside, and loop points at itself.
  void SetUp() override {
    testing::make_dir(dir_ / "real-home/Downloads");
    testing::make_dir(dir_ / "real-home/docs");
    testing::make_dir(dir_ / "outside");
    testing::write_file(dir_ / "outside/secret.txt", "s");
    testing::write_file(dir_ / "real-home/docs/brief.txt", "b");
    link(dir_ / "real-home", dir_ / "home");
    link(dir_ / "outside", dir_ / "real-home/out");
    link("../outside", dir_ / "real-home/rel");
    link("/etc", dir_ / "real-home/etc");
    link("docs", dir_ / "real-home/inside");
    link(dir_ / "outside/new.txt", dir_ / "real-home/dangling");
    link("loop", dir_ / "real-home/loop");
    // The variables name the home folder by its link path, while the paths checked resolve into
    // real-home, so the cases passing under h show that the two are matched by where they lead.
    vars_ = {home(), home() + "/Downloads"};
  }
  // A failed ASSERT in this void helper ends only the helper, not SetUp.
  static void link(const std::string& target, const std::string& at) {
    ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
  }
  std::string home() const { return dir_ / "home"; }

  testing::TempDir dir_;
  PathVariables vars_;
};

TEST_F(LinkedHome, ScopesJudgeWhereLinksLead) {
  struct Case {
    const char* plugin;
    const char* operation;
    std::string path;
    bool allowed;
  };
  const std::string h = home();
  // new.txt does not exist yet but would be a direct home child, so it passes. dangling is judged
  // at outside/new.txt and refused. In out/../docs the .. climbs from the outside folder after the
  // link is followed. loop cannot be resolved at all.
  const Case cases[] = {
      {"fs", "read_dir", h, true},
      {"fs", "read_dir", h + "/Downloads", true},
      {"fs", "exists", h + "/new.txt", true},
      {"fs", "read_dir", h + "/inside", true},
      {"fs", "read_dir", h + "/out", false},
      {"fs", "read_dir", h + "/rel", false},
      {"fs", "read_dir", h + "/etc", false},
      {"fs", "read_text_file_lines", h + "/etc", false},
      {"fs", "exists", h + "/dangling", false},
      {"fs", "exists", h + "/out/../docs", false},  // lands beside the outside folder
      {"fs", "exists", h + "/loop", false},
      {"opener", "open_path", h + "/docs/brief.txt", true},
      {"opener", "open_path", h + "/inside/brief.txt", true},
      {"opener", "open_path", h + "/out/secret.txt", false},
      {"opener", "open_path", h + "/etc/hostname", false},
      {"opener", "open_path", h + "/rel/secret.txt", false},
      // Operations that may touch every path are not narrowed by where links lead.
      {"fs", "read_text_file", h + "/out/secret.txt", true},
      {"fs", "write_file", h + "/loop", true},
  };
  const CapabilityAuthority authority(main_window_capability());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plugin) + "." + c.operation + " " + c.path);
    const Status status = authority.check_path("main", c.plugin, c.operation, c.path, vars_);
    EXPECT_EQ(status.ok(), c.allowed) << (status.ok() ? "" : status.error());
  }
  // The refusal reports the path as given, not the real path it led to.
  const Status refused = authority.check_path("main", "opener", "open_path", h + "/out/secret.txt", vars_);
  EXPECT_EQ(refused.error(),
            "forbidden path: " + h + "/out/secret.txt is outside the allowed scope of opener.open_path");
}

}  // namespace
}  // namespace corvanta
