/*
 * Checks run_app against FakeRuntime, which records the builder and window label it is given and
 * counts build and loop calls, without opening a window. The tests cover the plugin order and hook
 * functions, commands run through on_command against a testing::DataHome, the exit code 101 and
 * stderr line after a failed build, and the context built on its own thread.
 */
#include "lib/app/app_startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/app/app_menu.h"
#include "lib/app/window_events.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

class FakeRuntime : public Runtime {
 public:
  // Stores the builder and label before checking fail_build, so a test can inspect them even when
  // the build fails.
  Status build(AppBuilder b, AppContext c) override {
    builder = std::move(b);
    window_label = c.window.label;
    ++builds;
    if (fail_build) return fail("no display");
    return {};
  }
  // Returns loop_exit_code, which run_app hands back, as the expected 7 below shows.
  int run_loop() override {
    ++loops;
    return loop_exit_code;
  }

  AppBuilder builder;
  std::string window_label;
  int builds = 0;
  int loops = 0;
  bool fail_build = false;
  int loop_exit_code = 0;
};

TEST(AppStartup, RegistersPluginsInOrderAndRunsTheLoop) {
  FakeRuntime runtime;
  runtime.loop_exit_code = 7;
  EXPECT_EQ(run_app(runtime, {}), 7);
  EXPECT_EQ(runtime.builder.plugins,
            (std::vector<Plugin>{Plugin::Opener, Plugin::Dialog, Plugin::Fs, Plugin::Updater, Plugin::Process}));
  EXPECT_EQ(runtime.builder.setup, &build_app_menu);
  EXPECT_EQ(runtime.builder.on_menu_event, &handle_menu_event);
  EXPECT_EQ(runtime.builder.on_window_event, &handle_window_event);
  EXPECT_EQ(runtime.window_label, "main");
  EXPECT_EQ(runtime.loops, 1);
}

TEST(AppStartup, CommandsRunWithAConnectionKeptBesideThem) {
  testing::DataHome home;
  FakeRuntime runtime;
  ASSERT_EQ(run_app(runtime, {}), 0);
  // on_command takes a command name and its arguments as JSON text, and a later get must see the
  // value that was set.
  const CommandAnswer answer = runtime.builder.on_command("set_app_preference", R"({"key":"theme","value":"dark"})");
  ASSERT_EQ(answer.kind, CommandAnswer::Kind::Ok) << answer.text;
  // The command's close was not the file's last, so its change is still in the log.
  EXPECT_GT(std::filesystem::file_size(home.db_path() + "-wal"), 0u);
  EXPECT_NE(runtime.builder.on_command("get_app_preference", R"({"key":"theme"})").text.find("dark"), std::string::npos);
}

TEST(AppStartup, AFailedBuildEndsWith101WithoutALoop) {
  FakeRuntime runtime;
  runtime.fail_build = true;
  ::testing::internal::CaptureStderr();
  // A failed build gives 101, prints the error on one line, and the loop count shows the loop
  // never ran.
  EXPECT_EQ(run_app(runtime, {}), 101);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "error while running the application: no display\n");
  EXPECT_EQ(runtime.loops, 0);
}

TEST(AppStartup, ContextIsBuiltOnItsOwnThread) {
  const auto context = build_context_on_startup_thread({});
  ASSERT_TRUE(context.ok()) << context.error();
  // The version read here is the one that parse_semver-style text "0.1.0" gives in the app
  // context.
  EXPECT_EQ(context->product.version, "0.1.0");
}

}  // namespace
}  // namespace corvanta
