#pragma once
// The process's start-up sequence, written against the desktop shell's builder so that
// the order of steps and the exit codes live here and the toolkit calls live in the shell.
// Never touches the toolkit itself.

#include <span>
#include <string_view>
#include <vector>

#include "db/result.h"
#include "lib/app/app_config.h"
#include "lib/commands/commands.h"

namespace corvanta {

class AppHandle;
struct WindowEvent;

enum class Plugin { Opener, Dialog, Fs, Updater, Process };

using SetupHook = Status (*)(AppHandle& app);
using MenuEventHandler = void (*)(AppHandle& app, std::string_view item_id);
using WindowEventHandler = void (*)(AppHandle& app, const WindowEvent& event);
using CommandHandler = CommandAnswer (*)(std::string_view name, std::string_view args_json);

// What the shell assembles the application from, collected in registration order.
struct AppBuilder {
  std::vector<Plugin> plugins;
  SetupHook setup = nullptr;
  MenuEventHandler on_menu_event = nullptr;
  WindowEventHandler on_window_event = nullptr;
  CommandHandler on_command = nullptr;
};

// The desktop shell: builds the application and runs its event loop.
class Runtime {
 public:
  virtual ~Runtime() = default;
  // Creates the loop, the runtime and the plugins; the window opens once the loop runs.
  virtual Status build(AppBuilder builder, AppContext context) = 0;
  // Runs the loop until an exit request and answers its exit code.
  virtual int run_loop() = 0;
};

inline constexpr int kStartupFailureExitCode = 101;
inline constexpr size_t kStartupThreadStack = 8 * 1024 * 1024;

// Builds the context on a thread of its own (8 MiB stack) and waits for it.
Result<AppContext> build_context_on_startup_thread(std::span<const EmbeddedAsset> assets);

// Steps 1 to 9 of start-up; answers the exit code (101 for any start-up failure).
int run_app(Runtime& runtime, std::span<const EmbeddedAsset> assets);

// Runs the application and ends the process with its exit code.
[[noreturn]] void run(Runtime& runtime, std::span<const EmbeddedAsset> assets);

}  // namespace corvanta
