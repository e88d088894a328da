/*
 * Builds a GTK menu bar from the menu table: each top-level submenu becomes a titled item, and its
 * menu is built recursively from separator, custom, standard and nested submenu entries. Every
 * custom or standard item's activate handler owns a heap ItemAction, which is deleted when the
 * handler is disconnected. That action points at the caller's MenuActions, which must outlive the
 * items. Accelerator texts become GTK key and modifier pairs; an item that binds registers its
 * pair in the shared accelerator group, while the others only show the keys. A failure anywhere
 * destroys what was built so far and returns that failure.
 */
#include "shell/menu_bar.h"

#include <memory>

namespace corvanta::shell {
namespace {

// Custom items pass id to the custom callback and standard items pass standard to the standard
// one; the other field is unused.
struct ItemAction {
  const MenuActions* actions;
  bool is_custom;
  std::string id;
  StandardItem standard;
};

// An empty callback makes the activation do nothing.
void on_activate(GtkMenuItem*, gpointer raw) {
  auto* action = static_cast<ItemAction*>(raw);
  if (action->is_custom) {
    if (action->actions->custom) action->actions->custom(action->id);
  } else if (action->actions->standard) {
    action->actions->standard(action->standard);
  }
}

struct StandardLook {
  const char* label;
  const char* accelerator;  // GTK's usual keys for these commands
  // When false, the key is only drawn beside the label, so pressing it goes to the web view rather
  // than the menu.
  bool bind;                // the web view handles the editing keys itself
};

StandardLook standard_look(StandardItem item) {
  switch (item) {
    case StandardItem::About: return {"About", nullptr, false};
    case StandardItem::Quit: return {"Quit", "<Primary>q", true};
    case StandardItem::Cut: return {"Cut", "<Primary>x", false};
    case StandardItem::Copy: return {"Copy", "<Primary>c", false};
    case StandardItem::Paste: return {"Paste", "<Primary>v", false};
    case StandardItem::SelectAll: return {"Select All", "<Primary>a", false};
    case StandardItem::Minimize: return {"Minimize", nullptr, false};
    case StandardItem::Maximize: return {"Maximize", nullptr, false};
    case StandardItem::CloseWindow: return {"Close Window", "<Primary>w", true};
    default: return {"", nullptr, false};
  }
}

// The destroy notify frees the ItemAction when the handler goes away with the item, so each item
// owns exactly one action.
void attach_action(GtkWidget* item, ItemAction* action) {
  g_signal_connect_data(item, "activate", G_CALLBACK(on_activate), action,
                        +[](gpointer raw, GClosure*) { delete static_cast<ItemAction*>(raw); }, GConnectFlags(0));
}

// Binding puts the key in the accelerator group, which activates the item; otherwise the accel
// label only displays it, and nothing in the menu reacts to the key.
void show_or_bind(GtkWidget* item, GtkAccelGroup* accelerators, guint key, GdkModifierType modifiers, bool bind) {
  if (bind) {
    gtk_widget_add_accelerator(item, "activate", accelerators, key, modifiers, GTK_ACCEL_VISIBLE);
  } else if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(item)); GTK_IS_ACCEL_LABEL(label)) {
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, modifiers);
  }
}

Result<GtkWidget*> build_menu(const std::vector<MenuEntry>& entries, GtkAccelGroup* accelerators,
                              const MenuActions& actions) {
  GtkWidget* menu = gtk_menu_new();
  gtk_menu_set_accel_group(GTK_MENU(menu), accelerators);
  // Starting true drops a leading separator; because skipped entries leave this flag as it was,
  // runs of separators also collapse into one.
  bool last_was_separator = true;  // no separator at the top
  for (const MenuEntry& entry : entries) {
    GtkWidget* item = nullptr;
    switch (entry.kind) {
      case MenuEntry::Kind::Separator:
        if (last_was_separator) continue;
        item = gtk_separator_menu_item_new();
        break;
      case MenuEntry::Kind::Custom: {
        item = gtk_menu_item_new_with_label(entry.custom.label.c_str());
        guint key = 0;
        GdkModifierType modifiers{};
        if (gtk_accelerator_for(entry.custom.accelerator, key, modifiers)) {
          show_or_bind(item, accelerators, key, modifiers, entry.custom.binds_key);
          // Shift+/ arrives as "?", which GTK does not match against "/".
          if (key == GDK_KEY_slash && (modifiers & GDK_SHIFT_MASK) && entry.custom.binds_key) {
            // Added without GTK_ACCEL_VISIBLE, so the label still shows the "/" form.
            gtk_widget_add_accelerator(item, "activate", accelerators, GDK_KEY_question, modifiers, GtkAccelFlags(0));
          }
        }
        // About only fills the field; on_activate never reads standard for a custom item.
        attach_action(item, new ItemAction{&actions, true, entry.custom.id, StandardItem::About});
        break;
      }
      case MenuEntry::Kind::Standard: {
        // Skipping keeps last_was_separator unchanged, so separators on both sides of a skipped
        // item collapse into one.
        if (is_macos_only(entry.standard)) continue;
        const StandardLook look = standard_look(entry.standard);
        const std::string label = entry.standard_label.empty() ? look.label : entry.standard_label;
        item = gtk_menu_item_new_with_label(label.c_str());
        if (look.accelerator) {
          guint key = 0;
          GdkModifierType modifiers{};
          gtk_accelerator_parse(look.accelerator, &key, &modifiers);
          show_or_bind(item, accelerators, key, modifiers, look.bind);
        }
        attach_action(item, new ItemAction{&actions, false, {}, entry.standard});
        break;
      }
      case MenuEntry::Kind::Submenu: {
        Result<GtkWidget*> submenu = build_menu(entry.submenu.entries, accelerators, actions);
        if (!submenu) {
          // Destroying the menu also destroys the items appended so far.
          gtk_widget_destroy(menu);
          return submenu;
        }
        item = gtk_menu_item_new_with_label(entry.submenu.title.c_str());
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), *submenu);
        break;
      }
    }
    // Only a kind outside the switch's cases leaves item null.
    if (!item) {
      gtk_widget_destroy(menu);
      return fail("a menu item cannot be created");
    }
    last_was_separator = entry.kind == MenuEntry::Kind::Separator;
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  // Leaving out the macOS-only items can leave a separator at the bottom.
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  if (GList* last = g_list_last(children); last && GTK_IS_SEPARATOR_MENU_ITEM(last->data)) {
    gtk_widget_destroy(GTK_WIDGET(last->data));
  }
  g_list_free(children);
  return menu;
}

}  // namespace

// Named keys map to fixed keysyms; any other name uses its first character lowercased, so "S"
// becomes GDK_KEY_s. Primary maps to Control here. The result is false when parsing fails or GTK
// rejects the pair.
bool gtk_accelerator_for(std::string_view text, guint& key, GdkModifierType& modifiers) {
  const std::optional<Accelerator> parsed = parse_accelerator(text);
  if (!parsed) return false;
  const std::string& name = parsed->key;
  if (name == "Plus") key = GDK_KEY_plus;
  else if (name == "Minus") key = GDK_KEY_minus;
  else if (name == "Escape") key = GDK_KEY_Escape;
  else if (name == "?") key = GDK_KEY_question;
  else if (name == "/") key = GDK_KEY_slash;
  else if (name == "0") key = GDK_KEY_0;
  else key = gdk_unicode_to_keyval(static_cast<guint32>(g_ascii_tolower(name[0])));
  int mods = 0;
  if (parsed->primary) mods |= GDK_CONTROL_MASK;
  if (parsed->shift) mods |= GDK_SHIFT_MASK;
  if (parsed->alt) mods |= GDK_MOD1_MASK;
  modifiers = static_cast<GdkModifierType>(mods);
  return gtk_accelerator_valid(key, modifiers);
}

// Menus are appended in table order; if any submenu fails, the whole bar is destroyed and the same
// failure is returned.
Result<GtkWidget*> build_gtk_menu_bar(const MenuBar& menu, GtkAccelGroup* accelerators, const MenuActions& actions) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const Submenu& submenu : menu.menus) {
    Result<GtkWidget*> built = build_menu(submenu.entries, accelerators, actions);
    if (!built) {
      gtk_widget_destroy(bar);
      return built;
    }
    GtkWidget* title = gtk_menu_item_new_with_label(submenu.title.c_str());
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), *built);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
  }
  return bar;
}

}  // namespace corvanta::shell
