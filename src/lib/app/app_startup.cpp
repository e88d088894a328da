/*
 * Runs start-up: registers plugins and handlers on an AppBuilder, builds the AppContext on a
 * dedicated thread and waits for it, then hands both to the Runtime and runs its loop. A failure
 * before the loop prints to stderr and ends with kStartupFailureExitCode; otherwise the loop's
 * exit code is the process's.
 */
#include "lib/app/app_startup.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

#include "db/sqlite/log_keeper.h"
#include "lib/app/app_menu.h"
#include "lib/app/window_events.h"

namespace corvanta {
namespace {

// Shared with the start-up thread through a pointer; it lives on the caller's stack, which stays
// valid because the caller joins before returning.
struct StartupJob {
  std::span<const EmbeddedAsset> assets;
  std::optional<Result<AppContext>> result;
};

void* build_context_thread(void* raw) {
  auto* job = static_cast<StartupJob*>(raw);
  // Exceptions are caught here because one escaping a thread's start function ends the process
  // through std::terminate.
  try {
    job->result.emplace(build_app_context(job->assets));
  } catch (const std::exception& e) {
    job->result.emplace(fail(e.what()));
  } catch (...) {
    job->result.emplace(fail("unknown error"));
  }
  if (!job->result->ok()) std::fprintf(stderr, "%s\n", job->result->error().c_str());
  return nullptr;
}

// The page's commands, each on its own connection as ever, with one more connection kept
// open beside them from the first command on. Runs on the one command thread.
CommandAnswer handle_app_command(std::string_view name, std::string_view args_json) {
  // Constructed on the first command and kept until the process ends; hold() runs before every
  // command is dispatched.
  static LogKeeper keeper;
  keeper.hold();
  return handle_command(name, args_json);
}

}  // namespace

Result<AppContext> build_context_on_startup_thread(std::span<const EmbeddedAsset> assets) {
  StartupJob job{assets, std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int rc = pthread_attr_setstacksize(&attributes, kStartupThreadStack);
  pthread_t thread{};
  // The thread is created only if the stack size was accepted; the attributes are destroyed on
  // every path.
  if (rc == 0) rc = pthread_create(&thread, &attributes, build_context_thread, &job);
  pthread_attr_destroy(&attributes);
  if (rc != 0) return fail(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_setname_np(thread, "gen-app-context");
  pthread_join(thread, nullptr);
  // The detailed error was already printed by the thread; here it becomes a generic message, which
  // run_app prints as well.
  if (!job.result || !job.result->ok()) return fail("failed to create the generated application context");
  return std::move(*job.result);
}

int run_app(Runtime& runtime, std::span<const EmbeddedAsset> assets) {
  AppBuilder builder;
  for (Plugin plugin : {Plugin::Opener, Plugin::Dialog, Plugin::Fs, Plugin::Updater, Plugin::Process}) {
    builder.plugins.push_back(plugin);
  }
  builder.setup = build_app_menu;
  builder.on_menu_event = handle_menu_event;
  builder.on_window_event = handle_window_event;
  builder.on_command = handle_app_command;

  Result<AppContext> context = build_context_on_startup_thread(assets);
  if (!context) {
    std::fprintf(stderr, "%s\n", context.error().c_str());
    return kStartupFailureExitCode;
  }
  const Status built = runtime.build(std::move(builder), std::move(*context));
  if (!built) {
    std::fprintf(stderr, "error while running the application: %s\n", built.error().c_str());
    return kStartupFailureExitCode;
  }
  return runtime.run_loop();
}

void run(Runtime& runtime, std::span<const EmbeddedAsset> assets) { std::exit(run_app(runtime, assets)); }

}  // namespace corvanta
