#pragma once
// The desktop framework on GTK 3 and WebKitGTK: builds the window "main" with its web view,
// menu bar, bridge and plugins from the application context, and runs the GTK loop.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "lib/app/app_config.h"
#include "lib/app/app_handle.h"
#include "lib/app/app_startup.h"
#include "lib/app/exit_flush.h"
#include "shell/menu_bar.h"

namespace corvanta::shell {

std::span<const EmbeddedAsset> embedded_assets();

struct LaunchOptions {
  std::vector<std::string> argv;  // kept for relaunching
  // The executable's path as started; an update is installed there and a relaunch runs it.
  std::string executable = "/proc/self/exe";
  bool automation = false;        // set only by the end-to-end driver's launch flag
};

LaunchOptions parse_launch_options(int argc, char** argv);

class Bridge;
class DropTarget;

class GtkRuntime final : public Runtime, public AppHandle {
 public:
  explicit GtkRuntime(LaunchOptions options);
  ~GtkRuntime() override;

  Status build(AppBuilder builder, AppContext context) override;
  int run_loop() override;

  Status emit(std::string_view event, std::string_view payload_json) override;
  Status set_menu(const MenuBar& menu) override;

  // Ends the loop with the code once the current main-loop work is done.
  void request_exit(int exit_code);
  // Closing, "Quit", the page's own exits and a relaunch come here: the page writes its
  // pending saves first, within kSaveFlushTimeout, while the loop goes on serving it.
  void end_after_flush(ExitRequest request);
  void request_restart();
  // Ends the loop with the code once the page has received the answer just sent.
  void exit_once_answer_is_out(int exit_code);
  // Called from any thread: the next answer that reaches the page is followed by an exit.
  void exit_after_answer(int exit_code) { pending_exit_.store(exit_code); }
  void on_answer_delivered();

  // Opens window "main" unless it is open already; answers its web view.
  WebKitWebView* ensure_main_window();

  void deliver_menu_event(std::string_view item_id);
  void deliver_window_event(const WindowEvent& event);

  bool has_plugin(Plugin plugin) const;
  const AppContext& context() const { return context_; }
  const AppBuilder& builder() const { return builder_; }
  const LaunchOptions& options() const { return options_; }
  GtkWindow* window() const { return window_; }
  WebKitWebView* web_view() const { return web_view_; }

 private:
  static gboolean on_loop_ready(gpointer self);
  static gboolean on_quit(gpointer self);
  static gboolean on_flush_timeout(gpointer self);
  void on_saves_flushed();
  void open_main_window();

  LaunchOptions options_;
  AppBuilder builder_;
  AppContext context_;
  WebKitWebContext* web_context_ = nullptr;
  GtkWindow* window_ = nullptr;
  GtkBox* content_ = nullptr;
  GtkAccelGroup* accelerators_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  std::vector<Plugin> plugins_;
  MenuActions menu_actions_;  // outlives every menu item
  std::unique_ptr<Bridge> bridge_;
  std::unique_ptr<DropTarget> drop_target_;
  int exit_code_ = 0;
  bool restart_ = false;
  bool started_ = false;
  std::atomic<int> pending_exit_{-1};
  ExitFlush exit_flush_;
  guint flush_timeout_ = 0;
};

}  // namespace corvanta::shell
