// The opener plugin: a path or URL opened with the program the desktop picks for it, or
// a file shown in its folder. A path arrives as the real path that the bridge judged,
// so the program gets the file that was admitted, not whatever a link leads to later.

#include <gio/gio.h>

#include "shell/plugins/plugins.h"

namespace corvanta::shell::plugins {
namespace {

using Json = nlohmann::json;

std::string text_arg(const Json& args, const char* key) {
  if (!args.is_object() || !args.contains(key) || !args[key].is_string()) return {};
  return args[key].get<std::string>();
}

// Everything is launched through GIO's default-application lookup, never through a shell.
bool launch_uri(GtkWindow* parent, const std::string& uri, std::string& error_text) {
  GdkAppLaunchContext* launch = gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(parent)));
  GError* error = nullptr;
  const gboolean ok = g_app_info_launch_default_for_uri(uri.c_str(), G_APP_LAUNCH_CONTEXT(launch), &error);
  g_object_unref(launch);
  if (!ok) {
    error_text = error ? error->message : "unknown error";
    g_clear_error(&error);
  }
  return ok;
}

std::string file_uri(const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  char* uri = g_file_get_uri(file);
  std::string out(uri);
  g_free(uri);
  g_object_unref(file);
  return out;
}

struct RevealRequest {
  GtkWindow* parent;
  PageReplyPtr reply;
  std::string path;
};

// Without a file manager on the bus, the parent folder opens instead.
void reveal_in_parent_folder(RevealRequest& request) {
  gchar* folder = g_path_get_dirname(request.path.c_str());
  std::string error_text;
  const bool ok = launch_uri(request.parent, file_uri(folder), error_text);
  g_free(folder);
  if (ok) return request.reply->resolve("null");
  request.reply->reject("Failed to reveal " + request.path + ": " + error_text);
}

void on_show_items_done(GObject* source, GAsyncResult* result, gpointer raw) {
  auto* request = static_cast<RevealRequest*>(raw);
  GError* error = nullptr;
  GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (answer) {
    g_variant_unref(answer);
    request->reply->resolve("null");
  } else {
    g_clear_error(&error);
    reveal_in_parent_folder(*request);
  }
  delete request;
}

void reveal_item(GtkWindow* parent, const std::string& path, const PageReplyPtr& reply) {
  if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
    return reply->reject("Failed to reveal " + path + ": No such file or directory");
  }
  auto* request = new RevealRequest{parent, reply, path};
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) {
    reveal_in_parent_folder(*request);
    delete request;
    return;
  }
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  g_variant_builder_add(&uris, "s", file_uri(path).c_str());
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, on_show_items_done, request);
  g_object_unref(bus);
}

}  // namespace

void run_opener(GtkWindow* parent, const std::string& operation, const Json& args, const PageReplyPtr& reply) {
  std::string error_text;
  if (operation == "open_path") {
    const std::string path = text_arg(args, "path");
    if (launch_uri(parent, file_uri(path), error_text)) return reply->resolve("null");
    return reply->reject("Failed to open " + path + ": " + error_text);
  }
  if (operation == "open_url") {
    const std::string url = text_arg(args, "url");
    if (launch_uri(parent, url, error_text)) return reply->resolve("null");
    return reply->reject("Failed to open " + url + ": " + error_text);
  }
  if (operation == "reveal_item_in_dir") {
    const std::string path = text_arg(args, "path");
    if (path.empty()) return reply->reject("missing required key path");
    return reveal_item(parent, path, reply);
  }
  reply->reject("opener." + operation + " is not available in this application");
}

}  // namespace corvanta::shell::plugins
