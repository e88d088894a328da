/*
 * Runs the app's one GTK window around a web view. build sets up GTK, the web context, the bridge
 * and the app scheme. run_loop opens the window from the loop, runs gtk_main, then tears down and
 * either returns the exit code or re-executes the program. Every orderly end goes through
 * end_after_flush: a page that listens is asked to write its saves, and the end waits for its
 * answer or a timeout. exit_once_answer_is_out then makes a script round trip before quitting.
 * Menu, window and drop events go to the builder's hooks.
 */
#include "shell/gtk_runtime.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lib/app/app_menu.h"
#include "lib/app/window_events.h"
#include "lib/commands/commands.h"
#include "contract/menu_items.h"
#include "lib/updater/install.h"
#include "shell/asset_scheme.h"
#include "shell/bridge.h"
#include "shell/drop_target.h"
#include "shell/main_window.h"
#include "shell/menu_bar.h"
#include "shell/web_view.h"

namespace corvanta::shell {
namespace {

constexpr const char* kAutomationFlag = "--corvanta-automation";

// Quit goes through the save flush instead of quitting the loop at once; the editing items act on
// the web view's focused content.
void run_standard_item(GtkRuntime& runtime, StandardItem item) {
  GtkWindow* window = runtime.window();
  WebKitWebView* view = runtime.web_view();
  switch (item) {
    case StandardItem::About:
      gtk_show_about_dialog(window, "program-name", runtime.context().product.name.c_str(), nullptr);
      break;
    case StandardItem::Quit:
      runtime.end_after_flush({.exit_code = 0});
      break;
    case StandardItem::Cut:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_CUT);
      break;
    case StandardItem::Copy:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_COPY);
      break;
    case StandardItem::Paste:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_PASTE);
      break;
    case StandardItem::SelectAll:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
      break;
    case StandardItem::Minimize:
      gtk_window_iconify(window);
      break;
    case StandardItem::Maximize:
      if (gtk_window_is_maximized(window)) {
        gtk_window_unmaximize(window);
      } else {
        gtk_window_maximize(window);
      }
      break;
    case StandardItem::CloseWindow:
      gtk_window_close(window);
      break;
    default:
      break;  // the macOS-only items are never built here
  }
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer raw) {
  // A new document starts without listeners; events for the old one are lost.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<Bridge*>(raw)->forget_listeners();
}

}  // namespace

LaunchOptions parse_launch_options(int argc, char** argv) {
  LaunchOptions options;
  // Every argument, the flag included, is kept in order, so a restart passes the same command
  // line. Only arguments after argv[0] are matched.
  for (int i = 0; i < argc; ++i) {
    options.argv.emplace_back(argv[i]);
    if (i > 0 && std::strcmp(argv[i], kAutomationFlag) == 0) options.automation = true;
  }
  // Resolved now: once an update has been renamed over the file, /proc/self/exe names the
  // old, deleted one.
  if (Result<std::string> executable = updater::running_executable()) options.executable = std::move(*executable);
  return options;
}

GtkRuntime::GtkRuntime(LaunchOptions options) : options_(std::move(options)) {}

GtkRuntime::~GtkRuntime() {
  // The listener captures this and the flush timer's data is this, so both are cleared before the
  // runtime goes.
  set_saves_flushed_listener(nullptr);
  if (flush_timeout_) g_source_remove(flush_timeout_);
}

Status GtkRuntime::build(AppBuilder builder, AppContext context) {
  builder_ = std::move(builder);
  context_ = std::move(context);
  g_set_prgname(context_.product.package_name.c_str());
  g_set_application_name(context_.product.name.c_str());
  GError* error = nullptr;
  // With no argc and argv, GTK parses no options of its own. The message falls back when GTK
  // reports no error.
  if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, &error)) {
    std::string message = error ? error->message : "cannot open the display";
    g_clear_error(&error);
    return fail(message);
  }
  // The registered plugins are served by the bridge, in registration order; the page scripts
  // of the opener (link interception) and the dialogs (alert, confirm) come with them.
  for (Plugin plugin : builder_.plugins) plugins_.push_back(plugin);

  set_exit_requester([this](int code) { exit_after_answer(code); });
  // The page's answer arrives on the command thread; the end is carried out on the loop.
  set_saves_flushed_listener([this] {
    // The listener may run off the main thread; invoking on the default context queues
    // on_saves_flushed onto the loop.
    g_main_context_invoke(
        nullptr,
        +[](gpointer self) {
          static_cast<GtkRuntime*>(self)->on_saves_flushed();
          return G_SOURCE_REMOVE;
        },
        this);
  });
  // The automation flag from the command line decides how the web context is made and whether the
  // view is handed to a driver.
  web_context_ = create_web_context(options_.automation);
  if (options_.automation) {
    // The driver may connect before the loop has opened the window; the view is made then.
    hand_web_view_to_automation(
        web_context_, +[](void* self) { return static_cast<GtkRuntime*>(self)->ensure_main_window(); }, this,
        context_.product);
  }
  bridge_ = std::make_unique<Bridge>(*this);
  // The bridge must exist first, since the scheme is registered with a pointer to it.
  register_app_scheme(web_context_, context_.assets, context_.window.start_page, bridge_.get());
  // One accelerator group is shared by the window and by any menu bar set later.
  accelerators_ = gtk_accel_group_new();
  return {};
}

int GtkRuntime::run_loop() {
  // The window is opened from the running loop rather than here, through on_loop_ready.
  g_idle_add(&GtkRuntime::on_loop_ready, this);
  gtk_main();
  // Teardown order: the bridge detaches, then the drop target disconnects its handlers from the
  // view, and only then is the window destroyed.
  if (bridge_) bridge_->detach();
  if (window_) {
    drop_target_.reset();
    gtk_widget_destroy(GTK_WIDGET(window_));
    window_ = nullptr;
  }
  if (restart_) {
    std::vector<char*> argv;
    // execv needs mutable char pointers and a null end; the list starts with the original argv[0].
    // execv returns only on failure.
    for (std::string& arg : options_.argv) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(options_.executable.c_str(), argv.data());
    std::fprintf(stderr, "failed to relaunch: %s\n", std::strerror(errno));
    return 1;
  }
  return exit_code_;
}

bool GtkRuntime::has_plugin(Plugin plugin) const {
  return std::find(plugins_.begin(), plugins_.end(), plugin) != plugins_.end();
}

WebKitWebView* GtkRuntime::ensure_main_window() {
  // Opens the window at most once, so a driver's earlier call and on_loop_ready end up with the
  // same view.
  if (!window_) open_main_window();
  return web_view_;
}

gboolean GtkRuntime::on_loop_ready(gpointer raw) {
  auto* self = static_cast<GtkRuntime*>(raw);
  self->ensure_main_window();
  // The window is open; now the setup hook replaces the default menu with the app's.
  if (self->builder_.setup) {
    if (Status set = self->builder_.setup(*self); !set) {
      std::fprintf(stderr, "error while running the application: %s\n", set.error().c_str());
      // A failing setup ends the loop with the startup failure code instead of leaving the default
      // menu up.
      self->exit_code_ = kStartupFailureExitCode;
      gtk_main_quit();
    }
  }
  return G_SOURCE_REMOVE;
}

void GtkRuntime::open_main_window() {
  const MainWindow main = create_main_window(context_.window, context_.default_icon_rgba, accelerators_);
  window_ = main.window;
  content_ = main.content;
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer raw) {
                     auto* self = static_cast<GtkRuntime*>(raw);
                     // Clears the pointer so run_loop does not destroy the window twice, and quits
                     // only while a loop is running.
                     self->window_ = nullptr;
                     if (gtk_main_level() > 0) gtk_main_quit();
                   }),
                   this);
  // The window manager's close (and "Close Window") waits for the page's pending saves;
  // the window goes once the loop has ended.
  g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer raw) {
                     static_cast<GtkRuntime*>(raw)->end_after_flush({.exit_code = 0});
                     // TRUE keeps GTK from destroying the window now.
                     return TRUE;
                   }),
                   this);
  web_view_ = create_web_view(web_context_, options_.automation, has_plugin(Plugin::Opener),
                              has_plugin(Plugin::Dialog));
  // Packed at the end, so a menu bar packed at the start later sits above the view.
  gtk_box_pack_end(content_, GTK_WIDGET(web_view_), TRUE, TRUE, 0);
  route_keys_to_page_first(window_);
  // A failed attach quits with the startup failure code; the window is left for run_loop to
  // destroy.
  if (Status attached = bridge_->attach(web_view_); !attached) {
    std::fprintf(stderr, "error while running the application: %s\n", attached.error().c_str());
    exit_code_ = kStartupFailureExitCode;
    gtk_main_quit();
    return;
  }
  g_signal_connect(web_view_, "load-changed", G_CALLBACK(on_load_changed), bridge_.get());
  if (context_.window.file_drop) {
    // Built only when the window context asks for file drops; its reports go to the builder's
    // window hook.
    drop_target_ = std::make_unique<DropTarget>(GTK_WIDGET(web_view_),
                                                [this](const WindowEvent& event) { deliver_window_event(event); });
  }
  const std::string start = std::string(kAppOrigin) + "/" + context_.window.start_page;
  webkit_web_view_load_uri(web_view_, start.c_str());
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_widget_grab_focus(GTK_WIDGET(web_view_));
}

Status GtkRuntime::set_menu(const MenuBar& menu) {
  menu_actions_.custom = [this](const std::string& id) { deliver_menu_event(id); };
  menu_actions_.standard = [this](StandardItem item) { run_standard_item(*this, item); };
  Result<GtkWidget*> bar = build_gtk_menu_bar(menu, accelerators_, menu_actions_);
  if (!bar) return std::move(bar).take_error();
  // content_ is set only by open_main_window, so the window must be open before a menu can be set.
  if (!content_) return fail("the window has no place for a menu bar");
  gtk_box_pack_start(content_, *bar, FALSE, FALSE, 0);
  gtk_widget_show_all(*bar);
  return {};
}

Status GtkRuntime::emit(std::string_view event, std::string_view payload_json) {
  if (!bridge_) return fail("no page");
  return bridge_->emit(event, payload_json);
}

void GtkRuntime::deliver_menu_event(std::string_view item_id) {
  if (builder_.on_menu_event) builder_.on_menu_event(*this, item_id);
}

void GtkRuntime::deliver_window_event(const WindowEvent& event) {
  if (builder_.on_window_event) builder_.on_window_event(*this, event);
}

// Quitting happens from an idle callback, not inside the caller's stack.
void GtkRuntime::request_exit(int exit_code) {
  exit_code_ = exit_code;
  g_idle_add(&GtkRuntime::on_quit, this);
}

void GtkRuntime::request_restart() { end_after_flush({.exit_code = 0, .restart = true}); }

void GtkRuntime::end_after_flush(ExitRequest request) {
  // The page is asked only when a view is attached and its current document listens for the flush
  // event; ExitFlush picks the step from the request and that fact.
  const bool listens = bridge_ && bridge_->listens(page_event::flush_pending_saves);
  switch (exit_flush_.request(request, listens)) {
    case ExitFlush::Step::AskPage:
      if (Status sent = emit(page_event::flush_pending_saves, "{}"); !sent) {
        // Nothing will answer an event that never left: end as if the page had.
        std::fprintf(stderr, "[exit] the page was not asked to write its saves: %s\n", sent.error().c_str());
        return on_saves_flushed();
      }
      // The timer covers a page that never answers; on_flush_timeout then ends without it.
      flush_timeout_ = g_timeout_add(static_cast<guint>(kSaveFlushTimeout.count()), &GtkRuntime::on_flush_timeout, this);
      break;
    case ExitFlush::Step::EndNow:
      restart_ = request.restart;
      exit_once_answer_is_out(request.exit_code);
      break;
    // A second request while an end is in progress changes nothing.
    case ExitFlush::Step::AlreadyEnding:
      break;
  }
}

void GtkRuntime::on_saves_flushed() {
  // finish yields the request only once, so an answer arriving after the timeout starts no second
  // end.
  const std::optional<ExitRequest> request = exit_flush_.finish();
  if (!request) return;
  if (flush_timeout_) g_source_remove(flush_timeout_);
  flush_timeout_ = 0;
  restart_ = request->restart;
  exit_once_answer_is_out(request->exit_code);
}

gboolean GtkRuntime::on_flush_timeout(gpointer raw) {
  auto* self = static_cast<GtkRuntime*>(raw);
  self->flush_timeout_ = 0;
  if (const std::optional<ExitRequest> request = self->exit_flush_.finish()) {
    std::fprintf(stderr, "[exit] the page did not confirm its saves in time; ending without it\n");
    self->restart_ = request->restart;
    // The page has stopped answering, so no round trip to it is awaited either.
    self->request_exit(request->exit_code);
  }
  return G_SOURCE_REMOVE;
}

void GtkRuntime::on_answer_delivered() {
  // -1 means no exit waits; exchange takes the code and clears it in one step, so only one
  // delivery acts on it.
  const int code = pending_exit_.exchange(-1);
  if (code >= 0) end_after_flush({.exit_code = code});
}

void GtkRuntime::exit_once_answer_is_out(int exit_code) {
  exit_code_ = exit_code;
  // Without a view there is no page to wait for, so the loop quits from idle.
  if (!web_view_) return request_exit(exit_code);
  // Messages to the page arrive in order: once this round trip is back, the page has the
  // answer. The short pause lets a connected driver pass the answer on before the end.
  webkit_web_view_call_async_javascript_function(
      web_view_, "return null", -1, nullptr, nullptr, nullptr, nullptr,
      +[](GObject* view, GAsyncResult* result, gpointer) {
        if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result,
                                                                                    nullptr)) {
          // The returned value is released unused. When the call fails the quit is scheduled all
          // the same.
          g_object_unref(value);
        }
        g_timeout_add(100, &GtkRuntime::on_quit, nullptr);
      },
      nullptr);
}

// Static and ignoring its data, so request_exit and the round-trip callback share it.
gboolean GtkRuntime::on_quit(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace corvanta::shell
