/*
 * Tests admit_plugin_call, which checks a plugin operation's arguments from the "main" window
 * against a CapabilityAuthority built from main_window_capability(), with kVars as the path
 * variables. The first test gives one row per argument shape: paths inside and outside scope, URL
 * schemes, resource ids and the folder a write must stay below. The second test hands a path
 * holding a NUL byte to each path-taking operation and to check_path itself, and expects
 * kNulPathError every time.
 */
#include "lib/page_access/plugin_access.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "lib/app/app_config.h"

namespace corvanta {
namespace {

const PathVariables kVars{"/home/u", "/home/u/Downloads"};

TEST(PluginAccess, AdmitsPluginCallsByTheirArguments) {
  const CapabilityAuthority authority(main_window_capability());
  using Json = nlohmann::json;
  struct Case {
    const char* plugin;
    const char* operation;
    Json args;
    bool admitted;
  };
  const Case cases[] = {
      {"opener", "open_path", {{"path", "/home/u/a.pdf"}}, true},
      {"opener", "open_path", {{"path", "/etc/passwd"}}, false},
      {"opener", "open_path", Json::object(), false},
      {"opener", "open_url", {{"url", "https://example.org"}}, true},
      {"opener", "open_url", {{"url", "file:///etc/passwd"}}, false},
      {"fs", "read_dir", {{"path", "/etc"}}, false},
      {"fs", "write", {{"rid", 3}, {"data", ""}}, true},
      {"fs", "remove", {{"path", "/home/u/a"}}, false},
      // The folder a write stays below is held to the path's scope.
      {"fs", "mkdir", {{"path", "/home/u/Plan/a"}, {"beneath", "/home/u/Plan"}}, true},
      {"fs", "mkdir", {{"path", "/home/u/Plan/a"}, {"beneath", "Plan"}}, false},
      {"fs", "write_file", {{"path", "/home/u/Plan/a"}, {"beneath", "relative/Plan"}}, false},
      {"path", "join", {{"paths", {"/a", "b"}}}, true},
      {"event", "listen", {{"event", "menu://undo"}}, true},
  };
  for (const Case& c : cases) {
    // The trace names the plugin, the operation and the dumped args, so a failing row can be told
    // apart.
    SCOPED_TRACE(std::string(c.plugin) + "." + c.operation + " " + c.args.dump());
    EXPECT_EQ(admit_plugin_call(authority, "main", c.plugin, c.operation, c.args, kVars).ok(), c.admitted);
  }
}

TEST(PluginAccess, PathsHoldingNulAreRefusedByEveryOperation) {
  const CapabilityAuthority authority(main_window_capability());
  using Json = nlohmann::json;
  // The check would read the whole text as "/home/u/x"; the operation would open /etc/hostname.
  const std::string smuggled("/etc/hostname\0/../../home/u/x", 29);
  const std::pair<const char*, const char*> operations[] = {
      {"fs", "exists"},      {"fs", "read_dir"},     {"fs", "read_text_file_lines"}, {"fs", "read_text_file"},
      {"fs", "open"},        {"fs", "write_file"},   {"fs", "mkdir"},                {"opener", "open_path"},
      {"opener", "reveal_item_in_dir"}, {"path", "dirname"},
  };
  for (const auto& [plugin, operation] : operations) {
    const Status admitted = admit_plugin_call(authority, "main", plugin, operation, Json{{"path", smuggled}}, kVars);
    ASSERT_FALSE(admitted.ok()) << plugin << "." << operation;
    EXPECT_EQ(admitted.error(), kNulPathError) << plugin << "." << operation;
  }
  // The NUL check also reaches paths held in other keys: an element of join's "paths" array,
  // mkdir's "beneath" and the save dialog's "defaultPath".
  const Json joined = {{"paths", {"/home/u", smuggled}}};
  EXPECT_EQ(admit_plugin_call(authority, "main", "path", "join", joined, kVars).error(), kNulPathError);
  const Json beneath = {{"path", "/home/u/x/a"}, {"beneath", smuggled}};
  EXPECT_EQ(admit_plugin_call(authority, "main", "fs", "mkdir", beneath, kVars).error(), kNulPathError);
  const Json dialog = {{"defaultPath", smuggled}};
  EXPECT_EQ(admit_plugin_call(authority, "main", "dialog", "save", dialog, kVars).error(), kNulPathError);
  // check_path itself returns the same error, not only the per-operation argument handling around
  // it.
  EXPECT_EQ(authority.check_path("main", "fs", "exists", smuggled, kVars).error(), kNulPathError);
}

}  // namespace
}  // namespace corvanta
