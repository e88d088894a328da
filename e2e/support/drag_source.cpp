// A tiny program that offers the files named on its command line for dragging, so that the
// end-to-end tests can drag them onto the application with the real pointer.

#include <gtk/gtk.h>

static gchar** uris = nullptr;

static void on_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
  gtk_selection_data_set_uris(data, uris);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  uris = g_new0(gchar*, argc);
  for (int i = 1; i < argc; ++i) uris[i - 1] = g_filename_to_uri(argv[i], nullptr, nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "corvanta-drag-source");
  gtk_window_set_default_size(GTK_WINDOW(window), 160, 160);
  gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
  GtkWidget* area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_uri_targets(targets, 0);
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
  gtk_drag_source_set_target_list(area, targets);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(on_data_get), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
