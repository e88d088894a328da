#pragma once
// The native menu bar as data, and the fixed table that turns a chosen custom item into
// the event the page listens for. The shell turns the data into toolkit menus; nothing
// here touches the toolkit, and an id outside the table sends nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/result.h"

namespace corvanta {

class AppHandle;

// The platform's predefined items. Services, Hide, Hide Others and Show All exist only on
// macOS; a shell for another platform leaves them out.
enum class StandardItem {
  About,
  Services,
  Hide,
  HideOthers,
  ShowAll,
  Quit,
  Cut,
  Copy,
  Paste,
  SelectAll,
  Minimize,
  Maximize,
  CloseWindow,
};

// "CmdOrCtrl+Shift+P" split into its parts; key is the table's key name ("P", "Plus", "?").
struct Accelerator {
  bool primary = false;
  bool shift = false;
  bool alt = false;
  std::string key;
};

struct MenuEntry;

struct CustomItem {
  std::string id;
  std::string label;
  std::string accelerator;  // as the table spells it; empty for none
  // False when another item owns the same keys: the accelerator is shown, not bound.
  bool binds_key = true;
};

struct Submenu {
  std::string title;
  std::vector<MenuEntry> entries;
};

struct MenuEntry {
  enum class Kind { Custom, Standard, Separator, Submenu };
  Kind kind = Kind::Separator;
  CustomItem custom;
  StandardItem standard = StandardItem::About;
  std::string standard_label;  // only About carries a label of its own
  Submenu submenu;
};

struct MenuBar {
  std::vector<Submenu> menus;
};

// The six menus, in order, with every standard item (the shell drops the ones its
// platform lacks).
MenuBar app_menu_bar();

// The event for a custom item's id ("export_pdf" -> "menu://export-pdf"); nullopt for any
// other id, compared byte for byte.
std::optional<std::string_view> menu_event_for_id(std::string_view id);

// Parses an accelerator text; nullopt when it does not have the form the table uses.
std::optional<Accelerator> parse_accelerator(std::string_view text);

bool is_macos_only(StandardItem item);

// The setup hook: builds the menu bar and sets it as the application's menu.
Status build_app_menu(AppHandle& app);

// Emits the custom item's event with payload null; any other id is ignored.
void handle_menu_event(AppHandle& app, std::string_view id);

}  // namespace corvanta
