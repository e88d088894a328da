#include "shell/main_window.h"

#include "shell/startup_trace.h"

namespace corvanta::shell {
namespace {

// The web engine runs a few editing keys itself wherever the focus is, even outside any
// field, and then reports them handled; such a key would never come back to the menu.
// Ctrl+Shift+V is one (paste as plain text), and it is Export as SVG here, so the menu
// takes it first. Ctrl+V still pastes, and the page's fields are plain text anyway.
bool engine_claims_everywhere(const GdkEventKey* event) {
  const guint mods = event->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK);
  return gdk_keyval_to_lower(event->keyval) == GDK_KEY_v && mods == (GDK_CONTROL_MASK | GDK_SHIFT_MASK);
}

gboolean on_key(GtkWidget* widget, GdkEventKey* event, gpointer) {
  GtkWindow* window = GTK_WINDOW(widget);
  if (event->type == GDK_KEY_PRESS && engine_claims_everywhere(event) && gtk_window_activate_key(window, event)) {
    return TRUE;
  }
  // First pass: the web view takes every key and answers later. When the page did not
  // handle it, WebKit delivers the same key again, the web view lets it through, and
  // it reaches the accelerators here.
  if (gtk_window_propagate_key_event(window, event)) return TRUE;
  if (event->type == GDK_KEY_PRESS) gtk_window_activate_key(window, event);
  // Never fall through to GTK's own order, which would try accelerators before the page.
  return TRUE;
}

GdkPixbuf* icon_pixbuf(const std::vector<uint8_t>& rgba, int side) {
  GBytes* bytes = g_bytes_new(rgba.data(), rgba.size());
  GdkPixbuf* icon = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, side, side, side * 4);
  g_bytes_unref(bytes);
  return icon;
}

// The icons go to the window and become the application's default, which the About dialog
// draws as its logo (without a default it shows a broken image).
void set_icons(GtkWindow* window, const std::vector<uint8_t>& icon_rgba) {
  GList* icons = nullptr;
  if (icon_rgba.size() == static_cast<size_t>(kDefaultIconSide * kDefaultIconSide * 4)) {
    icons = g_list_append(icons, icon_pixbuf(icon_rgba, kDefaultIconSide));
  }
  icons = g_list_append(icons, icon_pixbuf(app_icon_rgba(kLargeIconSide), kLargeIconSide));
  gtk_window_set_icon_list(window, icons);
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
}

}  // namespace

MainWindow create_main_window(const WindowConfig& config, const std::vector<uint8_t>& icon_rgba,
                              GtkAccelGroup* accelerators) {
  startup_mark("window-created");
  MainWindow out;
  out.window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_widget_set_name(GTK_WIDGET(out.window), config.label.c_str());
  // The window manager and the task switcher show this title; an empty one reads "Unnamed Window".
  gtk_window_set_title(out.window, config.title.c_str());
  gtk_window_set_default_size(out.window, config.width, config.height);
  GdkGeometry geometry{};
  geometry.min_width = config.min_width;
  geometry.min_height = config.min_height;
  gtk_window_set_geometry_hints(out.window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(out.window, config.resizable);
  gtk_window_set_decorated(out.window, config.decorations);
  if (config.maximized) gtk_window_maximize(out.window);
  set_icons(out.window, icon_rgba);
  gtk_window_add_accel_group(out.window, accelerators);
  out.content = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
  gtk_container_add(GTK_CONTAINER(out.window), GTK_WIDGET(out.content));
  if (startup_trace_on()) {
    g_signal_connect(out.window, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) {
                       startup_mark("window-mapped");
                       return FALSE;
                     }),
                     nullptr);
  }
  return out;
}

void route_keys_to_page_first(GtkWindow* window) {
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_key), nullptr);
  g_signal_connect(window, "key-release-event", G_CALLBACK(on_key), nullptr);
}

}  // namespace corvanta::shell
