#pragma once
// Reports drags from other programs over the web view as the four drag phases; drags that
// start inside the page stay the web view's own.

#include <gtk/gtk.h>

#include <functional>
#include <vector>

#include "lib/app/window_events.h"

namespace corvanta::shell {

class DropTarget {
 public:
  using Report = std::function<void(const WindowEvent&)>;
  DropTarget(GtkWidget* widget, Report report);
  ~DropTarget();

 private:
  enum class Awaiting { Nothing, EnterPaths, DropPaths };

  static gboolean on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
  static void on_leave(GtkWidget* widget, GdkDragContext* context, guint time, gpointer self);
  static gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
  static void on_data(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint info,
                      guint time, gpointer self);
  static gboolean on_leave_settled(gpointer self);

  bool carries_uris(GdkDragContext* context) const;
  void report(WindowEvent::Kind kind, std::vector<std::string> paths = {});

  GtkWidget* widget_;
  Report report_;
  GdkAtom uri_list_;
  std::vector<gulong> handlers_;
  GdkDragContext* active_ = nullptr;
  Awaiting awaiting_ = Awaiting::Nothing;
  DropPosition position_;
  guint pending_leave_ = 0;
};

}  // namespace corvanta::shell
