#include "lib/app/app_menu.h"

#include <array>
#include <utility>

#include "lib/app/app_handle.h"

namespace corvanta {
namespace {

MenuEntry custom(std::string id, std::string label, std::string accelerator, bool binds_key = true) {
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::Custom;
  entry.custom = CustomItem{std::move(id), std::move(label), std::move(accelerator), binds_key};
  return entry;
}

MenuEntry standard(StandardItem item, std::string label = {}) {
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::Standard;
  entry.standard = item;
  entry.standard_label = std::move(label);
  return entry;
}

MenuEntry separator() { return MenuEntry{}; }

MenuEntry submenu(std::string title, std::vector<MenuEntry> entries) {
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::Submenu;
  entry.submenu = Submenu{std::move(title), std::move(entries)};
  return entry;
}

struct EventRow {
  std::string_view id;
  std::string_view event;
};

// Keyed by the exact id; the names are fixed, never derived at run time.
constexpr std::array<EventRow, 23> kMenuEvents{{
    {"new_project", "menu://new-project"},
    {"export_pdf", "menu://export-pdf"},
    {"export_pdf_report", "menu://export-pdf-report"},
    {"export_png", "menu://export-png"},
    {"export_svg", "menu://export-svg"},
    {"export_project", "menu://export-project"},
    {"import_project", "menu://import-project"},
    {"search", "menu://search"},
    {"undo", "menu://undo"},
    {"redo", "menu://redo"},
    {"select_all", "menu://select-all"},
    {"deselect_all", "menu://deselect-all"},
    {"toggle_critical", "menu://toggle-critical"},
    {"toggle_privilege", "menu://toggle-privilege"},
    {"snap_to_grid", "menu://toggle-snap"},
    {"toggle_align_guides", "menu://toggle-align-guides"},
    {"zoom_in", "menu://zoom-in"},
    {"zoom_out", "menu://zoom-out"},
    {"zoom_fit", "menu://zoom-fit"},
    {"toggle_sidebar", "menu://toggle-sidebar"},
    {"toggle_inspector", "menu://toggle-inspector"},
    {"shortcuts", "menu://show-shortcuts"},
    {"search_help", "menu://show-search-help"},
}};

bool is_single_key(std::string_view key) {
  if (key == "0" || key == "/" || key == "Plus" || key == "Minus" || key == "Escape" || key == "?") return true;
  return key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z';
}

}  // namespace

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
                                  custom("new_project", "New Project", "CmdOrCtrl+N"),
                                  separator(),
                                  submenu("Export",
                                          {
                                              custom("export_pdf", "Export as PDF", "CmdOrCtrl+Shift+P"),
                                              custom("export_pdf_report", "Export PDF Report", "CmdOrCtrl+Alt+P",
                                                     /*binds_key=*/false),
                                              custom("export_png", "Export as PNG", "CmdOrCtrl+Shift+N"),
                                              custom("export_svg", "Export as SVG", "CmdOrCtrl+Shift+V"),
                                              separator(),
                                              custom("export_project", "Export Project", "CmdOrCtrl+Shift+E"),
                                              custom("import_project", "Import Project", "CmdOrCtrl+Shift+I"),
                                          }),
                                  separator(),
                                  custom("search", "Search", "CmdOrCtrl+F"),
                              }});
  bar.menus.push_back(Submenu{"Edit",
                              {
                                  custom("undo", "Undo", "CmdOrCtrl+Z"),
                                  custom("redo", "Redo", "CmdOrCtrl+Shift+Z"),
                                  separator(),
                                  standard(StandardItem::Cut),
                                  standard(StandardItem::Copy),
                                  standard(StandardItem::Paste),
                                  standard(StandardItem::SelectAll),
                              }});
  bar.menus.push_back(Submenu{"View",
                              {
                                  custom("select_all", "Select All", "CmdOrCtrl+A"),
                                  custom("deselect_all", "Deselect All", "Escape"),
                                  separator(),
                                  custom("toggle_critical", "Toggle Critical Path", "CmdOrCtrl+Alt+C"),
                                  custom("toggle_privilege", "Toggle Privilege Shield", "CmdOrCtrl+Alt+P"),
                                  separator(),
                                  custom("snap_to_grid", "Snap to Grid", "CmdOrCtrl+Alt+G"),
                                  custom("toggle_align_guides", "Alignment Guides", "CmdOrCtrl+Shift+G"),
                                  separator(),
                                  custom("zoom_in", "Zoom In", "CmdOrCtrl+Plus"),
                                  custom("zoom_out", "Zoom Out", "CmdOrCtrl+Minus"),
                                  custom("zoom_fit", "Zoom to Fit", "CmdOrCtrl+0"),
                                  separator(),
                                  custom("toggle_sidebar", "Toggle Sidebar", "CmdOrCtrl+Shift+S"),
                                  custom("toggle_inspector", "Toggle Inspector", "CmdOrCtrl+I"),
                              }});
  bar.menus.push_back(Submenu{"Window",
                              {
                                  standard(StandardItem::Minimize),
                                  standard(StandardItem::Maximize),
                                  separator(),
                                  standard(StandardItem::CloseWindow),
                              }});
  bar.menus.push_back(Submenu{"Help",
                              {
                                  custom("shortcuts", "Keyboard Shortcuts", "?"),
                                  custom("search_help", "Search Help", "CmdOrCtrl+Shift+/"),
                              }});
  return bar;
}

std::optional<std::string_view> menu_event_for_id(std::string_view id) {
  for (const EventRow& row : kMenuEvents) {
    if (row.id == id) return row.event;
  }
  return std::nullopt;
}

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

Status build_app_menu(AppHandle& app) { return app.set_menu(app_menu_bar()); }

void handle_menu_event(AppHandle& app, std::string_view id) {
  const std::optional<std::string_view> event = menu_event_for_id(id);
  if (!event) return;
  // A failed emit is dropped: the page may simply not be listening yet.
  (void)app.emit(*event, "null");
}

}  // namespace corvanta
