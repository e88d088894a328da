#pragma once
// The page's way in: own commands (on the command worker), plugin operations (checked
// against the window's capability) and native events out to the page's listeners.

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "db/result.h"
#include "lib/page_access/plugin_fs.h"
#include "shell/command_worker.h"
#include "shell/file_worker_pool.h"
#include "shell/page_reply.h"

namespace corvanta::shell {

class GtkRuntime;
namespace plugins {
class Updater;
}

inline constexpr const char* kAppOrigin = "corvanta://localhost";
inline constexpr const char* kBridgeHandler = "corvanta";

// True when the web view shows a page of the app's own origin.
bool shows_app_origin(WebKitWebView* view);

class Bridge {
 public:
  explicit Bridge(GtkRuntime& runtime);
  ~Bridge();

  Status attach(WebKitWebView* view);
  void detach();

  // Sends the event to the page when it listens for that name; otherwise it is lost.
  Status emit(std::string_view event, std::string_view payload_json);
  bool listens(std::string_view event) const { return view_ && listened_.contains(event); }

  // Whether a write-file request whose bytes arrive as a request body may write the path,
  // and stay below `beneath` (empty: no such folder); answers the judge of what it opens.
  Result<PathJudge> admit_write_file(const std::string& path, const std::string& beneath) const;

  // A new document starts with no listeners.
  void forget_listeners() { listened_.clear(); }

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self);
  void handle(const nlohmann::json& request, const PageReplyPtr& reply);
  // `keep`: the answer is kept natively and the page gets only its token (answer_route.h).
  void run_command(const std::string& name, const std::string& args_json, const PageReplyPtr& reply, bool keep);
  void run_plugin(const std::string& plugin, const std::string& operation, const nlohmann::json& args,
                  const PageReplyPtr& reply);
  void run_file_operation(const std::string& plugin, const std::string& operation, const nlohmann::json& args,
                          const PageReplyPtr& reply);
  void run_event_operation(const std::string& operation, const nlohmann::json& args, const PageReplyPtr& reply);
  void run_process_operation(const std::string& operation, const nlohmann::json& args, const PageReplyPtr& reply);
  void run_test_hook(const nlohmann::json& request, const PageReplyPtr& reply);

  GtkRuntime& runtime_;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  gulong message_handler_ = 0;
  CommandWorker worker_;
  std::unique_ptr<plugins::Updater> updater_;
  OpenFiles open_files_;
  // Declared after the open files it works on, so that it stops first.
  FileWorkerPool files_pool_;
  // Live page subscriptions by event name; an event goes out while its count is above 0.
  std::map<std::string, int, std::less<>> listened_;
};

}  // namespace corvanta::shell
