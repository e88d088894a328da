// The dialog plugin: the native ask, confirm, message, open and save dialogs on GTK.

#include <algorithm>
#include <cctype>

#include "shell/plugins/plugins.h"

namespace corvanta::shell::plugins {
namespace {

using Json = nlohmann::json;

// Answers the fallback unless args is an object whose key holds a string, so a number or null
// under the key reads as absent.
std::string text_or(const Json& args, const char* key, const std::string& fallback = {}) {
  if (!args.is_object() || !args.contains(key) || !args[key].is_string()) return fallback;
  return args[key].get<std::string>();
}

// True only for a boolean true; the string "true" or the number 1 counts as false.
bool flag(const Json& args, const char* key) {
  return args.is_object() && args.contains(key) && args[key].is_boolean() && args[key].get<bool>();
}

// Matches "pdf" as well as "PDF": extensions on disk come in either case.
std::string case_blind_pattern(const std::string& extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Digits and punctuation have no case and are copied as they are, e.g. "Pdf2" becomes
    // "*.[pP][dD][fF]2".
    if (lower == upper) {
      pattern += c;
    } else {
      pattern += '[';
      pattern += lower;
      pattern += upper;
      pattern += ']';
    }
  }
  return pattern;
}

void add_filters(GtkFileChooser* chooser, const Json& args) {
  // A missing or non-array filters key adds no filter, so the chooser lists every file.
  if (!args.contains("filters") || !args["filters"].is_array()) return;
  for (const Json& filter : args["filters"]) {
    if (!filter.is_object()) continue;
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, text_or(filter, "name", "Files").c_str());
    // A filter without an extensions entry gets no pattern at all. An entry of "*" is kept as the
    // match-all pattern rather than becoming "*.*".
    for (const Json& extension : filter.value("extensions", Json::array())) {
      if (!extension.is_string()) continue;
      const std::string ext = extension.get<std::string>();
      gtk_file_filter_add_pattern(gtk_filter, ext == "*" ? "*" : case_blind_pattern(ext).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

// Opens the chooser where the default path points. Without a usable folder there it opens in
// the home folder: GTK would show its recent files, where a typed name means nothing.
void apply_default_path(GtkFileChooser* chooser, const std::string& path, bool saving) {
  if (path.empty()) {
    gtk_file_chooser_set_current_folder(chooser, g_get_home_dir());
    return;
  }
  // An existing folder is opened as it is, with no name preset even when saving.
  if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  gchar* folder = g_path_get_dirname(path.c_str());
  gchar* name = g_path_get_basename(path.c_str());
  // A bare name has the process's working folder as its folder: the user never chose that.
  const bool usable = g_path_is_absolute(folder) && g_file_test(folder, G_FILE_TEST_IS_DIR);
  gtk_file_chooser_set_current_folder(chooser, usable ? folder : g_get_home_dir());
  // Saving presets the name, e.g. "/tmp/report.pdf" opens /tmp with report.pdf filled in. Opening
  // selects the file only when it exists, and otherwise just shows the folder.
  if (saving) {
    gtk_file_chooser_set_current_name(chooser, name);
  } else if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  }
  g_free(folder);
  g_free(name);
}

// Lives on the heap until the response handler deletes it; its PageReplyPtr keeps the reply alive
// while the dialog is open.
struct FileDialogState {
  PageReplyPtr reply;
  bool multiple = false;
};

void on_file_response(GtkDialog* dialog, gint response, gpointer raw) {
  auto* state = static_cast<FileDialogState*>(raw);
  // Stays null on cancel, on closing the window, or when nothing was picked, so the page reads
  // null.
  Json result = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    Json paths = Json::array();
    for (GSList* item = files; item; item = item->next) {
      paths.push_back(static_cast<char*>(item->data));
      g_free(item->data);
    }
    g_slist_free(files);
    // With multiple the page gets an array of paths; otherwise it gets the first path as a string.
    if (!paths.empty()) result = state->multiple ? paths : paths[0];
  }
  // The replace handler swaps invalid UTF-8 in a filename for the replacement character instead of
  // throwing, since paths on disk need not be UTF-8.
  state->reply->resolve(result.dump(-1, ' ', false, Json::error_handler_t::replace));
  delete state;
  // Destroying the dialog ends it, so this handler runs once and the state is freed exactly once.
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void run_file_dialog(GtkWindow* parent, const std::string& operation, const Json& args, const PageReplyPtr& reply) {
  const bool saving = operation == "save";
  // The directory flag is ignored when saving, and the multiple flag likewise below.
  const bool folder = !saving && flag(args, "directory");
  const GtkFileChooserAction action = saving   ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                               : GTK_FILE_CHOOSER_ACTION_OPEN;
  const std::string title = text_or(args, "title", saving ? "Save" : folder ? "Choose Folder" : "Open");
  GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), parent, action, "_Cancel", GTK_RESPONSE_CANCEL,
                                                  saving ? "_Save" : folder ? "_Select" : "_Open",
                                                  GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // GTK asks before a save replaces an existing file; declining keeps the dialog open.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  auto* state = new FileDialogState{reply, !saving && flag(args, "multiple")};
  gtk_file_chooser_set_select_multiple(chooser, state->multiple);
  add_filters(chooser, args);
  apply_default_path(chooser, text_or(args, "defaultPath"), saving);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  // Returns without waiting: the reply is answered later from on_file_response.
  g_signal_connect(dialog, "response", G_CALLBACK(on_file_response), state);
  gtk_widget_show(dialog);
}

enum class Question { None, YesNo, OkCancel };

void run_message_dialog(GtkWindow* parent, const Json& args, Question question, const PageReplyPtr& reply) {
  const std::string kind = text_or(args, "kind", "info");
  // An explicit warning or error kind wins over the question icon, e.g. confirm with kind
  // "warning" shows the warning icon with OK and Cancel.
  const GtkMessageType type = kind == "warning" ? GTK_MESSAGE_WARNING
                              : kind == "error" ? GTK_MESSAGE_ERROR
                              : question != Question::None ? GTK_MESSAGE_QUESTION
                                                           : GTK_MESSAGE_INFO;
  const GtkButtonsType buttons = question == Question::YesNo      ? GTK_BUTTONS_YES_NO
                                 : question == Question::OkCancel ? GTK_BUTTONS_OK_CANCEL
                                                                  : GTK_BUTTONS_OK;
  // The message goes in through "%s", so any percent signs in it are shown literally and not read
  // as a format.
  GtkWidget* dialog = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type, buttons,
                                             "%s", text_or(args, "message").c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), text_or(args, "title", "Corvanta").c_str());
  struct Pending {
    PageReplyPtr reply;
    bool asks;
  };
  auto* state = new Pending{reply, question != Question::None};
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer raw) {
                     auto* pending = static_cast<Pending*>(raw);
                     // Yes and OK both count as agreement; No, Cancel or closing the window answer
                     // false.
                     const bool yes = response == GTK_RESPONSE_YES || response == GTK_RESPONSE_OK;
                     // A plain message answers null whatever button was pressed, so its promise
                     // carries no value.
                     pending->reply->resolve(!pending->asks ? "null" : yes ? "true" : "false");
                     delete pending;
                     gtk_widget_destroy(GTK_WIDGET(d));
                   }),
                   state);
  gtk_widget_show(dialog);
}

}  // namespace

// Each branch answers the reply exactly once, either now or from a dialog's response handler; an
// unknown operation is rejected at once.
void run_dialog(GtkWindow* parent, const std::string& operation, const Json& args, const PageReplyPtr& reply) {
  if (operation == "open" || operation == "save") return run_file_dialog(parent, operation, args, reply);
  if (operation == "message") return run_message_dialog(parent, args, Question::None, reply);
  if (operation == "ask") return run_message_dialog(parent, args, Question::YesNo, reply);
  if (operation == "confirm") return run_message_dialog(parent, args, Question::OkCancel, reply);
  reply->reject("dialog." + operation + " is not available in this application");
}

}  // namespace corvanta::shell::plugins
