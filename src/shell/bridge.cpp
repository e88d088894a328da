/*
 * Carries the page's calls to native code and native events back to the page. attach starts a
 * command worker, a pool of file workers and, when that plugin is registered, the updater; it then
 * hooks a script message handler that can reply. on_message checks that the view shows the app's
 * origin, parses the JSON text and passes it to handle, which dispatches on "kind". Commands run
 * on the worker and their answers return to the main thread through deliver_command_answer; fs
 * calls and path-opening calls run on the file pool, and the rest run on the main thread. emit
 * reaches the page only for event names counted in listened_.
 */
#include "shell/bridge.h"

#include <cstring>

#include "lib/commands/commands.h"
#include "lib/app/drag_phase_request.h"
#include "lib/page_access/page_message.h"
#include "lib/page_access/plugin_access.h"
#include "lib/page_access/plugin_path.h"
#include "lib/app/window_events.h"
#include "shell/answer_route.h"
#include "shell/gtk_runtime.h"
#include "shell/plugins/plugins.h"
#include "shell/plugins/updater.h"
#include "shell/shared_answers.h"

namespace corvanta::shell {
namespace {

using Json = nlohmann::json;

// Run as a function body whose arguments are name and payload (see emit). The payload arrives as
// JSON text and is parsed in the page, and nothing runs if the page has not set up its dispatcher
// yet.
const char* const kDispatchBody =
    "window.__corvantaDispatch && window.__corvantaDispatch(name, JSON.parse(payload))";

// Compact JSON with no ASCII escaping. Invalid UTF-8 in a string is replaced rather than thrown
// on, so odd bytes in a result cannot abort the reply.
std::string json_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A command's answer on its way from the worker thread to the main thread; run_command allocates
// it and deliver_command_answer frees it.
struct CommandAnswerDelivery {
  GtkRuntime* runtime;
  PageReplyPtr reply;
  CommandAnswer answer;
  bool keep;  // kept natively for a later write, never sent to the page
};

// Runs once on the main thread (G_SOURCE_REMOVE). An Ok answer with empty text becomes "null", so
// the page always parses valid JSON; any other kind rejects with the answer's text. The runtime
// hears of every delivery, whether kept, resolved or rejected.
gboolean deliver_command_answer(gpointer raw) {
  auto* delivery = static_cast<CommandAnswerDelivery*>(raw);
  if (delivery->answer.kind == CommandAnswer::Kind::Ok) {
    if (delivery->answer.text.empty()) delivery->answer.text = "null";
    if (delivery->keep) {
      keep_command_answer(delivery->reply, std::move(delivery->answer.text));
    } else {
      resolve_command_answer(delivery->runtime->web_view(), delivery->reply, std::move(delivery->answer.text));
    }
  } else {
    delivery->reply->reject(delivery->answer.text);
  }
  delivery->runtime->on_answer_delivered();
  delete delivery;
  return G_SOURCE_REMOVE;
}

// Runs a job's continuation on the main thread, where replies and GTK calls belong.
gboolean run_on_main(gpointer raw) {
  // post_to_main allocated the job on the heap, and it is freed here once it has run.
  auto* job = static_cast<std::function<void()>*>(raw);
  (*job)();
  delete job;
  return G_SOURCE_REMOVE;
}

void post_to_main(std::function<void()> job) {
  // A null context means the default main context; g_main_context_invoke runs the job at once when
  // the caller already owns that context, and otherwise queues it.
  g_main_context_invoke(nullptr, run_on_main, new std::function<void()>(std::move(job)));
}

// Only a JSON object whose "sealed" is exactly true counts; a missing key or a truthy non-boolean
// does not.
bool is_sealed_read(const Json& result) {
  return result.is_object() && result.contains("sealed") && result["sealed"] == true;
}

// A whole-file read copied into a sealed file: handed to the page, which takes the bytes by
// the token in the answer {size, shared} (with "text" for a text read, as the read said).
void hand_over_sealed_read(WebKitWebView* view, OpenFiles& files, const Json& read, const std::string& path,
                           const PageReplyPtr& reply) {
  const int64_t rid = read["rid"].get<int64_t>();
  const uint64_t size = read["size"].get<uint64_t>();
  // Taking the sealed file removes it from the open files. A rid with no sealed file and a failed
  // hand-over end in the same rejection.
  UniqueFd file = files.take_sealed(rid);
  std::optional<std::string> token = file ? hand_over_sealed_file(view, std::move(file), size) : std::nullopt;
  if (!token) return reply->reject("Failed to read " + path + ": its bytes could not be handed to the page");
  Json answer{{"size", size}, {"shared", *token}};
  if (read.contains("text")) answer["text"] = read["text"];
  reply->resolve(json_text(answer));
}

// File work runs beside the commands' thread: a read never waits behind a command.
constexpr int kFileWorkers = 3;

// Empty when args is not an object or "event" is not a string; the caller treats empty as missing.
std::string event_name_arg(const Json& args) {
  if (!args.is_object() || !args.contains("event") || !args["event"].is_string()) return {};
  return args["event"].get<std::string>();
}

}  // namespace

bool shows_app_origin(WebKitWebView* view) {
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  if (!uri) return false;
  const size_t origin_length = std::strlen(kAppOrigin);
  // Requiring '/' right after kAppOrigin refuses a URI whose host merely starts with the origin's
  // text. A null view, or a view with no URI yet, is refused.
  return std::strncmp(uri, kAppOrigin, origin_length) == 0 && uri[origin_length] == '/';
}

Bridge::Bridge(GtkRuntime& runtime) : runtime_(runtime) {}

Bridge::~Bridge() { detach(); }

Status Bridge::attach(WebKitWebView* view) {
  // The starts are checked in order and the first failure is returned. view_ and the handler are
  // set only after every start succeeds, so after a failed attach emit answers "no page".
  if (Status started = worker_.start(); !started) return started;
  if (Status started = files_pool_.start(kFileWorkers); !started) return started;
  if (runtime_.has_plugin(Plugin::Updater)) {
    const AppContext& context = runtime_.context();
    // The updater takes the first configured endpoint, or an empty one when none is set. It
    // forwards download progress to the page as kUpdateDownloadEvent through emit.
    updater::UpdaterSettings settings{
        .endpoint = context.updater.endpoints.empty() ? std::string() : context.updater.endpoints.front(),
        .public_key = context.updater.pubkey,
        .ca_file = context.updater.ca_file,
        .running_version = context.product.version,
        .platform = std::string(updater::platform_key()),
    };
    updater_ = std::make_unique<plugins::Updater>(std::move(settings), runtime_.options().executable,
                                                  [this](std::string payload) {
                                                    (void)emit(plugins::kUpdateDownloadEvent, payload);
                                                  });
    if (Status started = updater_->start(); !started) return started;
  }
  view_ = view;
  watch_page_extension(view);
  content_ = webkit_web_view_get_user_content_manager(view);
  // Registered with reply, so each message carries a WebKitScriptMessageReply that the bridge must
  // resolve or reject.
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content_, kBridgeHandler, nullptr)) {
    return fail("the bridge's message handler cannot be registered");
  }
  message_handler_ = g_signal_connect(content_, "script-message-with-reply-received::corvanta",
                                      G_CALLBACK(&Bridge::on_message), this);
  return {};
}

void Bridge::detach() {
  // The workers stop before the handler is unhooked and view_ is cleared.
  worker_.stop();
  files_pool_.stop();
  if (updater_) updater_->stop();
  if (content_ && message_handler_) {
    g_signal_handler_disconnect(content_, message_handler_);
    message_handler_ = 0;
  }
  content_ = nullptr;
  view_ = nullptr;
}

gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* raw_reply,
                            gpointer raw_self) {
  // Returns TRUE on every path, since each path answers through the PageReply wrapped here.
  auto* self = static_cast<Bridge*>(raw_self);
  auto reply = std::make_shared<PageReply>(raw_reply, jsc_value_get_context(value));
  // The handler exists in the main world only; the web view's document must be ours.
  if (!shows_app_origin(self->view_)) {
    reply->reject("refused: calls are accepted only from the app's own page");
    return TRUE;
  }
  if (!jsc_value_is_string(value)) {
    reply->reject("invalid bridge request: expected JSON text");
    return TRUE;
  }
  // The text's own length: a NUL inside it must not cut it short.
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // A null data pointer is read as empty text, and parse_page_message then judges that text.
  Result<Json> request = parse_page_message(std::string_view(data ? data : "", size));
  g_bytes_unref(bytes);
  if (!request) {
    reply->reject(request.error());
    return TRUE;
  }
  self->handle(*request, reply);
  return TRUE;
}

void Bridge::handle(const Json& request, const PageReplyPtr& reply) {
  const auto text = [&](const char* key) -> std::string {
    const auto it = request.find(key);
    return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  // args is an empty object when it is absent or null.
  Json args = request.contains("args") && !request["args"].is_null() ? request["args"] : Json::object();
  const std::string kind = text("kind");
  if (kind == "command") {
    const std::string name = text("name");
    if (name.empty()) return reply->reject("invalid bridge request: missing command name");
    // "keep" counts only when it is exactly true; any other value sends the answer to the page.
    const auto keep = request.find("keep");
    return run_command(name, json_text(args), reply, keep != request.end() && *keep == true);
  }
  if (kind == "release") {
    (void)take_kept_answer(text("kept"));
    return reply->resolve("null");
  }
  if (kind == "plugin") {
    const std::string plugin = text("plugin");
    const std::string operation = text("operation");
    if (plugin.empty() || operation.empty()) return reply->reject("invalid bridge request: missing plugin operation");
    return run_plugin(plugin, operation, args, reply);
  }
  // Test hooks are reachable only with the runtime's automation option; otherwise "test" falls
  // through to the unknown-kind rejection.
  if (kind == "test" && runtime_.options().automation) return run_test_hook(request, reply);
  reply->reject("invalid bridge request: unknown kind \"" + kind + "\"");
}

void Bridge::run_command(const std::string& name, const std::string& args_json, const PageReplyPtr& reply,
                         bool keep) {
  // The task captures the runtime pointer and a copy of the handler rather than this, and the args
  // as JSON text. Without a handler the answer is UnknownCommand.
  GtkRuntime* runtime = &runtime_;
  const CommandHandler handler = runtime_.builder().on_command;
  worker_.post([runtime, handler, name, args_json, reply, keep] {
    CommandAnswer answer = handler ? handler(name, args_json)
                                   : CommandAnswer{CommandAnswer::Kind::UnknownCommand, "no command handler"};
    g_main_context_invoke(nullptr, deliver_command_answer,
                          new CommandAnswerDelivery{runtime, reply, std::move(answer), keep});
  });
}

void Bridge::run_plugin(const std::string& plugin, const std::string& operation, const Json& args,
                        const PageReplyPtr& reply) {
  // fs calls and the opener's two path operations skip the main-thread admission below and are
  // admitted and judged on a file worker. An opener path call whose plugin is not registered goes
  // through admission and then to the final rejection.
  const bool opens_path = plugin == "opener" && (operation == "open_path" || operation == "reveal_item_in_dir");
  if ((plugin == "fs" && runtime_.has_plugin(Plugin::Fs)) || (opens_path && runtime_.has_plugin(Plugin::Opener))) {
    return run_file_operation(plugin, operation, args, reply);
  }
  const AppContext& context = runtime_.context();
  const PathVariables vars = user_path_variables();
  if (Status admitted = admit_plugin_call(context.capabilities, context.window.label, plugin, operation, args, vars);
      !admitted) {
    return reply->reject(admitted.error());
  }
  const auto answer = [&](Result<Json> result) {
    if (result) return reply->resolve(json_text(*result));
    reply->reject(result.error());
  };
  const auto registered = [&](Plugin which) { return runtime_.has_plugin(which); };
  if (plugin == "event") return run_event_operation(operation, args, reply);
  if (plugin == "path") return answer(path_operation(operation, args));
  if (plugin == "resources" && operation == "close") {
    // Answers only from open_files_. A rid that is not an integer, or that is not open, is
    // rejected.
    const bool known = args.contains("rid") && args["rid"].is_number_integer() &&
                       open_files_.close(args["rid"].get<int64_t>());
    return known ? reply->resolve("null") : reply->reject("no open resource with that id");
  }
  if (plugin == "dialog" && registered(Plugin::Dialog)) {
    return plugins::run_dialog(runtime_.window(), operation, args, reply);
  }
  if (plugin == "opener" && registered(Plugin::Opener)) {
    return plugins::run_opener(runtime_.window(), operation, args, reply);
  }
  if (plugin == "process" && registered(Plugin::Process)) return run_process_operation(operation, args, reply);
  // updater_ exists only if attach found the Updater plugin registered.
  if (plugin == "updater" && updater_) return updater_->run(operation, reply);
  reply->reject(plugin + "." + operation + " is not available in this application");
}

// Admitted, opened and judged on a file worker; only the answer (and an opener's launch,
// with the real path that was judged) comes back to the main thread.
void Bridge::run_file_operation(const std::string& plugin, const std::string& operation, const Json& args,
                                const PageReplyPtr& reply) {
  const AppContext* context = &runtime_.context();
  OpenFiles* files = &open_files_;
  GtkWindow* window = runtime_.window();
  const auto rid = args.is_object() ? args.find("rid") : args.end();
  // The lane is the call's integer rid, or 0 for every call without one, and it is passed to
  // files_pool_.post with the task.
  const int64_t lane = rid != args.end() && rid->is_number_integer() ? rid->get<int64_t>() : 0;
  GtkRuntime* runtime = &runtime_;
  // A kept answer is taken here, on the main thread that keeps them, and written on the worker.
  std::shared_ptr<std::string> kept;
  if (plugin == "fs" && is_kept_write(operation, args)) {
    const Json& token = args["kept"];
    kept = token.is_string() ? take_kept_answer(token.get<std::string>()) : nullptr;
    // A token that is not a string, or whose answer was already written, released or gone stale,
    // is rejected before any worker runs.
    if (!kept) return reply->reject("Failed to write " + path_argument(args) + ": the answer to write is no longer held");
  }
  // mutable so that the reply and the result can be moved into the main-thread posts.
  files_pool_.post([context, files, window, runtime, plugin, operation, args, reply, kept]() mutable {
    const PathVariables vars = user_path_variables();
    const auto answer = [&](Result<Json> result) {
      // A sealed read's file reaches the page through the web view, so the hand-over is posted to
      // the main thread along with the read's own answer.
      if (result && is_sealed_read(*result)) {
        std::string path = args.value("path", std::string());
        return post_to_main([runtime, files, reply = std::move(reply), read = std::move(*result), path] {
          hand_over_sealed_read(runtime->web_view(), *files, read, path, reply);
        });
      }
      const bool ok = result.ok();
      std::string text = ok ? json_text(*result) : result.error();
      post_to_main([reply = std::move(reply), ok, text = std::move(text)] {
        ok ? reply->resolve(text) : reply->reject(text);
      });
    };
    const std::string& label = context->window.label;
    if (kept) {
      Status written = run_page_kept_write(context->capabilities, label, args, vars, *kept);
      kept.reset();  // the answer goes as soon as it is written
      // A successful kept write answers null; a failed one answers its error.
      return answer(written ? Result<Json>(Json(nullptr)) : Result<Json>(std::move(written).take_error()));
    }
    if (plugin == "fs") return answer(run_page_fs_call(context->capabilities, label, operation, args, vars, *files));
    Result<PathJudge> judge = admit_judged_call(context->capabilities, label, plugin, operation, args, vars);
    if (!judge) return answer(std::move(judge).take_error());
    const std::string shown = path_argument(args);
    Json real_args = args;
    if (!shown.empty()) {
      // The path the page named is judged against the admitted scope as "open" or "reveal", and
      // the launch gets the real path that was judged. A call with no path argument goes on
      // unchanged.
      Result<JudgedPath> judged = judge_path(shown, *judge, operation == "open_path" ? "open" : "reveal");
      if (!judged) return answer(std::move(judged).take_error());
      real_args["path"] = judged->real;
    }
    // The launch runs on the main thread with the window captured before the task was posted.
    post_to_main([window, operation, real_args = std::move(real_args), reply = std::move(reply)] {
      plugins::run_opener(window, operation, real_args, reply);
    });
  }, lane);
}

void Bridge::run_event_operation(const std::string& operation, const Json& args, const PageReplyPtr& reply) {
  const std::string event = event_name_arg(args);
  if (event.empty()) return reply->reject("missing required key event");
  if (operation == "listen") {
    // Listens are counted per name. For example, listen, listen, unlisten leaves a count of 1, so
    // emit still reaches the page until a second unlisten.
    ++listened_[event];
    return reply->resolve("null");
  }
  if (operation == "unlisten") {
    // An unlisten for a name that was never listened to is ignored. The entry is erased once its
    // count reaches zero or below.
    if (const auto it = listened_.find(event); it != listened_.end() && --it->second <= 0) listened_.erase(it);
    return reply->resolve("null");
  }
  // emit and emit_to: there is one window, so both reach every listener of the name.
  const Json payload = args.contains("payload") ? args["payload"] : Json();
  // The page's call resolves before the event is sent, and emit's status is ignored. A missing
  // payload goes out as null.
  reply->resolve("null");
  (void)emit(event, json_text(payload));
}

void Bridge::run_process_operation(const std::string& operation, const Json& args, const PageReplyPtr& reply) {
  if (operation == "exit") {
    // A missing or non-integer code exits with 0. The reply resolves before the runtime ends, so
    // the page sees its answer.
    const int code = args.contains("code") && args["code"].is_number_integer() ? args["code"].get<int>() : 0;
    reply->resolve("null");
    return runtime_.end_after_flush({.exit_code = code});
  }
  // Any operation other than exit resolves and then asks the runtime to restart.
  reply->resolve("null");
  runtime_.request_restart();
}

void Bridge::run_test_hook(const Json& request, const PageReplyPtr& reply) {
  // Only with the end-to-end driver's launch flag: feeds synthetic drag phases through the
  // same window-event handler that real drags reach.
  const auto args = request.find("args");
  // Missing args read as an empty object, and a phase that cannot be read is rejected. The reply
  // resolves before the event is delivered.
  Result<WindowEvent> event = read_drag_phase_request(args != request.end() ? *args : Json::object());
  if (!event) return reply->reject(event.error());
  reply->resolve("null");
  runtime_.deliver_window_event(*event);
}

Status Bridge::emit(std::string_view event, std::string_view payload_json) {
  // With no attached page this fails. A name nobody listens to succeeds but is dropped.
  if (!view_) return fail("no page");
  if (!listened_.contains(event)) return {};  // nobody listens: the event is lost
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  const std::string name(event);
  const std::string payload(payload_json);
  // Name and payload go in as string arguments, not as script text, so their contents cannot
  // change the code that runs.
  g_variant_builder_add(&arguments, "{sv}", "name", g_variant_new_string(name.c_str()));
  g_variant_builder_add(&arguments, "{sv}", "payload", g_variant_new_string(payload.c_str()));
  // No callback is given, so a failure inside the page's dispatcher is not seen here.
  webkit_web_view_call_async_javascript_function(view_, kDispatchBody, -1, g_variant_builder_end(&arguments), nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
  return {};
}

// The app scheme's write_file endpoint calls this for each chunk. The returned PathJudge is what
// the worker uses to judge the path the write really opens.
Result<PathJudge> Bridge::admit_write_file(const std::string& path, const std::string& beneath) const {
  const AppContext& context = runtime_.context();
  return admit_write_chunk(context.capabilities, context.window.label, path, beneath, user_path_variables());
}

}  // namespace corvanta::shell
