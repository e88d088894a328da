// Writes a PNG of one X window as the screen shows it, so that a test can check what a
// native window (a dialog of the toolkit) draws. It only reads the window, never changes it.

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WINDOW-ID OUT.png\n", argv[0]);
    return 2;
  }
  const Window id = std::strtoul(argv[1], nullptr, 0);
  GdkWindow* window = gdk_x11_window_foreign_new_for_display(gdk_display_get_default(), id);
  if (!window) {
    std::fprintf(stderr, "no window %s\n", argv[1]);
    return 1;
  }
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                               gdk_window_get_height(window));
  if (!shot) {
    std::fprintf(stderr, "window %s cannot be read\n", argv[1]);
    return 1;
  }
  GError* error = nullptr;
  if (!gdk_pixbuf_save(shot, argv[2], "png", &error, nullptr)) {
    std::fprintf(stderr, "cannot write %s: %s\n", argv[2], error->message);
    return 1;
  }
  return 0;
}
