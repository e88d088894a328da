/*
 * Connects the app to its page's extension for answers passed in shared memory.
 * load_page_extension points the web context at the page-extension folder beside the executable.
 * watch_page_extension marks each view ready when the extension says so and clears the mark when
 * the web process dies. hand_over_answer copies the text into a sealed memory file and sends its
 * descriptor under a fresh token. Until a view is marked ready, both hand-over functions answer
 * nullopt.
 */
#include "shell/shared_answers.h"

#include <gio/gunixfdlist.h>

#include <cstdio>
#include <cstring>

#include "lib/page_access/sealed_files.h"
#include "shell/bridge.h"
#include "shell/given_bytes.h"
#include "shell/page_extension/shared_answers.h"

namespace corvanta::shell {
namespace {

constexpr const char* kReadyKey = "corvanta-page-extension-ready";

std::string executable_dir() {
  // Resolves the running binary through /proc, so the folder is found whatever the working folder
  // is; when the link cannot be read, no extension is loaded.
  gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
  if (!exe) return {};
  gchar* dir = g_path_get_dirname(exe);
  std::string answer = dir;
  g_free(dir);
  g_free(exe);
  return answer;
}

gboolean on_user_message(WebKitWebView* view, WebKitUserMessage* message, gpointer) {
  // Given-bytes messages are tried first. Any other name except the ready message returns FALSE,
  // leaving it to other handlers.
  if (receive_given_bytes(view, message)) return TRUE;
  if (std::strcmp(webkit_user_message_get_name(message), kExtensionReadyMessage) != 0) return FALSE;
  g_object_set_data(G_OBJECT(view), kReadyKey, GINT_TO_POINTER(1));
  return TRUE;
}

// Every web process of the context loads the extension and says so once; a new process
// after a crash has it only once it has said so again.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
  g_object_set_data(G_OBJECT(view), kReadyKey, nullptr);
  forget_given_bytes(view);
}

bool extension_ready(WebKitWebView* view) { return view && g_object_get_data(G_OBJECT(view), kReadyKey); }

}  // namespace

void load_page_extension(WebKitWebContext* context) {
  const std::string dir = executable_dir();
  if (dir.empty()) return;
  gchar* extensions = g_build_filename(dir.c_str(), "page-extension", nullptr);
  webkit_web_context_set_web_extensions_directory(context, extensions);
  // The extension receives the app's origin as its start-up data.
  webkit_web_context_set_web_extensions_initialization_user_data(context, g_variant_new_string(kAppOrigin));
  g_free(extensions);
}

void watch_page_extension(WebKitWebView* view) {
  g_signal_connect(view, "user-message-received", G_CALLBACK(on_user_message), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
}

std::optional<std::string> hand_over_sealed_file(WebKitWebView* view, UniqueFd file, uint64_t size) {
  // Tokens count up from 1 for the life of the process and are never reused.
  static unsigned long long handed = 0;
  if (!file || !extension_ready(view)) return std::nullopt;
  const std::string token = std::to_string(++handed);
  const int fd = file.release();
  // From here the fd list owns the descriptor and the message holds its own reference to the list,
  // so the unref below drops only this function's reference.
  GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);  // takes the descriptor
  WebKitUserMessage* message = webkit_user_message_new_with_fd_list(
      kSharedAnswerMessage, g_variant_new("(st)", token.c_str(), static_cast<guint64>(size)), fds);
  // Sent without waiting for a reply: a failed send is not reported, and the token is answered
  // regardless.
  webkit_web_view_send_message_to_page(view, message, nullptr, nullptr, nullptr);
  g_object_unref(fds);
  return token;
}

std::optional<std::string> hand_over_answer(WebKitWebView* view, const std::string& text) {
  if (!extension_ready(view)) return std::nullopt;  // no copy made for nothing
  Result<UniqueFd> file = sealed_file_of_bytes(text);
  if (!file) {
    std::fprintf(stderr, "[bridge] a large answer could not be put in shared memory: %s\n", file.error().c_str());
    return std::nullopt;
  }
  // text.size() counts bytes, which is the "(st)" size the extension is told.
  return hand_over_sealed_file(view, std::move(*file), text.size());
}

}  // namespace corvanta::shell
