// The reference for the start-up benchmark: a bare GTK window as large as the app's, with one
// WebKitGTK view that loads a one-line page, and nothing else. It does no work of its own.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare window");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_window_maximize(GTK_WINDOW(window));
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  GtkWidget* view = webkit_web_view_new();
  gtk_box_pack_start(GTK_BOX(box), view, TRUE, TRUE, 0);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<p>A bare window.</p>", "about:blank");
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
