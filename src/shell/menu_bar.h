#pragma once
// Turns the menu table into a GTK menu bar with accelerators.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "db/result.h"
#include "lib/app/app_menu.h"

namespace corvanta::shell {

struct MenuActions {
  std::function<void(const std::string& id)> custom;
  std::function<void(StandardItem item)> standard;
};

// The GTK form of an accelerator text; false when GTK cannot bind it.
bool gtk_accelerator_for(std::string_view text, guint& key, GdkModifierType& modifiers);

// Builds the bar; the macOS-only standard items are left out on this platform.
Result<GtkWidget*> build_gtk_menu_bar(const MenuBar& menu, GtkAccelGroup* accelerators, const MenuActions& actions);

}  // namespace corvanta::shell
