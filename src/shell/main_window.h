#pragma once
// The toplevel window "main" as the configuration declares it.

#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

#include "lib/app/app_config.h"

namespace corvanta::shell {

struct MainWindow {
  GtkWindow* window = nullptr;
  GtkBox* content = nullptr;  // the menu bar goes on top, the web view below
};

MainWindow create_main_window(const WindowConfig& config, const std::vector<uint8_t>& icon_rgba,
                              GtkAccelGroup* accelerators);

// Key presses reach the focused web view first; only keys the page leaves unhandled
// (WebKit hands them back) go on to the menu accelerators. The one menu key the engine
// would keep for itself even outside a field (Ctrl+Shift+V) goes to the menu first.
void route_keys_to_page_first(GtkWindow* window);

}  // namespace corvanta::shell
