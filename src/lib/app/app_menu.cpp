/*
 * Describes the native menu bar as plain data and routes a chosen item to the page. app_menu_bar
 * assembles six submenus from small MenuEntry builders, and parse_accelerator splits an
 * accelerator text into modifier flags and a key. When an item is chosen, handle_menu_event looks
 * its id up in kMenuItemEvents and emits the matching event; build_app_menu installs the bar
 * through the same AppHandle.
 */
#include "lib/app/app_menu.h"

#include <array>
#include <utility>

#include "contract/menu_items.h"
#include "lib/app/app_handle.h"

namespace corvanta {
namespace {

// binds_key defaults to true; pass false where another item owns the same keys, as Export PDF
// Report does.
MenuEntry custom(std::string_view id, std::string label, std::string accelerator, bool binds_key = true) {
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::Custom;
  entry.custom = CustomItem{std::string(id), std::move(label), std::move(accelerator), binds_key};
  return entry;
}

// The label stays empty unless one is given; only About is given one here.
MenuEntry standard(StandardItem item, std::string label = {}) {
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::Standard;
  entry.standard = item;
  entry.standard_label = std::move(label);
  return entry;
}

// A default MenuEntry has kind Separator, so an untouched entry is a separator.
MenuEntry separator() { return MenuEntry{}; }

MenuEntry submenu(std::string title, std::vector<MenuEntry> entries) {
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::Submenu;
  entry.submenu = Submenu{std::move(title), std::move(entries)};
  return entry;
}

// Accepts the key names the table uses: one uppercase letter A to Z, or exactly "0", "/", "Plus",
// "Minus", "Escape" or "?". So "P" passes but "p", "F1", "1" and "+" fail.
bool is_single_key(std::string_view key) {
  if (key == "0" || key == "/" || key == "Plus" || key == "Minus" || key == "Escape" || key == "?") return true;
  return key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z';
}

}  // namespace

// Menus are pushed in display order: Corvanta, File, Edit, View, Window and Help. Custom items
// carry ids from menu_item, which menu_event_for_id maps to page events.
MenuBar app_menu_bar() {
  MenuBar bar;
  bar.menus.push_back(Submenu{"Corvanta",
                              {
                                  standard(StandardItem::About, "Corvanta"),
                                  separator(),
                                  standard(StandardItem::Services),
                                  separator(),
                                  standard(StandardItem::Hide),
                                  standard(StandardItem::HideOthers),
                                  standard(StandardItem::ShowAll),
                                  separator(),
                                  standard(StandardItem::Quit),
                              }});
  // Export PDF Report shares its keys with Toggle Privilege Shield; the page gives those
  // keys to the privilege toggle, so the menu does too.
  bar.menus.push_back(Submenu{"File",
                              {
                                  custom(menu_item::new_project, "New Project", "CmdOrCtrl+N"),
                                  separator(),
                                  submenu("Export",
                                          {
                                              custom(menu_item::export_pdf, "Export as PDF", "CmdOrCtrl+Shift+P"),
                                              custom(menu_item::export_pdf_report, "Export PDF Report", "CmdOrCtrl+Alt+P",
                                                     /*binds_key=*/false),
                                              custom(menu_item::export_png, "Export as PNG", "CmdOrCtrl+Shift+N"),
                                              custom(menu_item::export_svg, "Export as SVG", "CmdOrCtrl+Shift+V"),
                                              separator(),
                                              custom(menu_item::export_project, "Export Project", "CmdOrCtrl+Shift+E"),
                                              custom(menu_item::import_project, "Import Project", "CmdOrCtrl+Shift+I"),
                                          }),
                                  separator(),
                                  custom(menu_item::search, "Search", "CmdOrCtrl+F"),
                              }});
  // Undo and Redo are custom items, so they reach the page as events; Cut, Copy, Paste and Select
  // All are the platform's standard items.
  bar.menus.push_back(Submenu{"Edit",
                              {
                                  custom(menu_item::undo, "Undo", "CmdOrCtrl+Z"),
                                  custom(menu_item::redo, "Redo", "CmdOrCtrl+Shift+Z"),
                                  separator(),
                                  standard(StandardItem::Cut),
                                  standard(StandardItem::Copy),
                                  standard(StandardItem::Paste),
                                  standard(StandardItem::SelectAll),
                              }});
  // Deselect All binds Escape with no modifier, and Toggle Privilege Shield keeps CmdOrCtrl+Alt+P,
  // which Export PDF Report only displays.
  bar.menus.push_back(Submenu{"View",
                              {
                                  custom(menu_item::select_all, "Select All", "CmdOrCtrl+A"),
                                  custom(menu_item::deselect_all, "Deselect All", "Escape"),
                                  separator(),
                                  custom(menu_item::toggle_critical, "Toggle Critical Path", "CmdOrCtrl+Alt+C"),
                                  custom(menu_item::toggle_privilege, "Toggle Privilege Shield", "CmdOrCtrl+Alt+P"),
                                  separator(),
                                  custom(menu_item::snap_to_grid, "Snap to Grid", "CmdOrCtrl+Alt+G"),
                                  custom(menu_item::toggle_align_guides, "Alignment Guides", "CmdOrCtrl+Shift+G"),
                                  separator(),
                                  custom(menu_item::zoom_in, "Zoom In", "CmdOrCtrl+Plus"),
                                  custom(menu_item::zoom_out, "Zoom Out", "CmdOrCtrl+Minus"),
                                  custom(menu_item::zoom_fit, "Zoom to Fit", "CmdOrCtrl+0"),
                                  separator(),
                                  custom(menu_item::toggle_sidebar, "Toggle Sidebar", "CmdOrCtrl+Shift+S"),
                                  custom(menu_item::toggle_inspector, "Toggle Inspector", "CmdOrCtrl+I"),
                              }});
  bar.menus.push_back(Submenu{"Window",
                              {
                                  standard(StandardItem::Minimize),
                                  standard(StandardItem::Maximize),
                                  separator(),
                                  standard(StandardItem::CloseWindow),
                              }});
  // Keyboard Shortcuts binds the bare "?" key; Search Help parses as primary plus shift with key
  // "/".
  bar.menus.push_back(Submenu{"Help",
                              {
                                  custom(menu_item::shortcuts, "Keyboard Shortcuts", "?"),
                                  custom(menu_item::search_help, "Search Help", "CmdOrCtrl+Shift+/"),
                              }});
  return bar;
}

// A linear scan of kMenuItemEvents; the first row whose id matches answers, so a duplicated id
// resolves to its earlier row.
std::optional<std::string_view> menu_event_for_id(std::string_view id) {
  for (const MenuItemEvent& row : kMenuItemEvents) {
    if (row.id == id) return row.event;
  }
  return std::nullopt;
}

// Peels modifiers off the front, each ending at a "+", then checks what remains as a key:
// "CmdOrCtrl+Shift+P" sets primary and shift with key "P". Order and repeats are not checked, so
// "Shift+CmdOrCtrl+P" also passes, while "Ctrl+P" fails on the unknown modifier and an empty text
// fails as a key.
std::optional<Accelerator> parse_accelerator(std::string_view text) {
  Accelerator accelerator;
  while (true) {
    const size_t plus = text.find('+');
    // A lone "+" never appears: the plus key is spelled "Plus".
    if (plus == std::string_view::npos || plus + 1 == text.size()) break;
    const std::string_view modifier = text.substr(0, plus);
    if (modifier == "CmdOrCtrl") {
      accelerator.primary = true;
    } else if (modifier == "Shift") {
      accelerator.shift = true;
    } else if (modifier == "Alt") {
      accelerator.alt = true;
    } else {
      return std::nullopt;
    }
    text.remove_prefix(plus + 1);
  }
  if (!is_single_key(text)) return std::nullopt;
  accelerator.key = std::string(text);
  return accelerator;
}

bool is_macos_only(StandardItem item) {
  return item == StandardItem::Services || item == StandardItem::Hide || item == StandardItem::HideOthers ||
         item == StandardItem::ShowAll;
}

// Rebuilds the whole bar on each call and answers set_menu's status unchanged.
Status build_app_menu(AppHandle& app) { return app.set_menu(app_menu_bar()); }

void handle_menu_event(AppHandle& app, std::string_view id) {
  const std::optional<std::string_view> event = menu_event_for_id(id);
  if (!event) return;
  // A failed emit is dropped: the page may simply not be listening yet.
  (void)app.emit(*event, "null");
}

}  // namespace corvanta
