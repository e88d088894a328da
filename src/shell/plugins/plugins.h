#pragma once
// Plugin operations that need the desktop: native dialogs and opening with other programs.
// Each answers its reply exactly once, possibly after the call has returned.

#include <gtk/gtk.h>

#include <nlohmann/json.hpp>
#include <string>

#include "shell/page_reply.h"

namespace corvanta::shell::plugins {

// open, save, message, ask, confirm.
void run_dialog(GtkWindow* parent, const std::string& operation, const nlohmann::json& args, const PageReplyPtr& reply);

// open_path, open_url, reveal_item_in_dir; paths and URLs were admitted by scope already.
void run_opener(GtkWindow* parent, const std::string& operation, const nlohmann::json& args, const PageReplyPtr& reply);

}  // namespace corvanta::shell::plugins
