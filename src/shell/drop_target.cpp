/*
 * Turns GTK drag-destination signals on one widget into WindowEvent reports for enter, over, leave
 * and drop. Each report carries the last pointer position and, when the drag offers a URI list,
 * its local file paths. Because the URI data arrives asynchronously, motion and drop only request
 * it and record in awaiting_ which phase on_data should report once it comes. A leave is deferred
 * to an idle callback, which a following motion or drop cancels. Drags whose source widget is in
 * this process are passed on untouched.
 */
#include "shell/drop_target.h"

#include <utility>

namespace corvanta::shell {
namespace {

// GTK returns a source widget only for drags that started in this process, so those are the page's
// own.
bool from_inside(GdkDragContext* context) { return gtk_drag_get_source_widget(context) != nullptr; }

std::vector<std::string> dropped_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  // Null data gives an empty list; g_strfreev accepts the null.
  gchar** uris = data ? gtk_selection_data_get_uris(data) : nullptr;
  for (gchar** uri = uris; uri && *uri; ++uri) {
    // Only local files have a path; a dragged web link has none.
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
      paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
  return paths;
}

}  // namespace

DropTarget::DropTarget(GtkWidget* widget, Report report)
    : widget_(widget), report_(std::move(report)), uri_list_(gdk_atom_intern_static_string("text/uri-list")) {
  // The web view is a drop site already; make sure file lists are among its targets.
  if (!gtk_drag_dest_get_target_list(widget_)) gtk_drag_dest_set(widget_, GtkDestDefaults(0), nullptr, 0, GDK_ACTION_COPY);
  gtk_drag_dest_add_uri_targets(widget_);
  handlers_.push_back(g_signal_connect(widget_, "drag-motion", G_CALLBACK(on_motion), this));
  handlers_.push_back(g_signal_connect(widget_, "drag-leave", G_CALLBACK(on_leave), this));
  handlers_.push_back(g_signal_connect(widget_, "drag-drop", G_CALLBACK(on_drop), this));
  handlers_.push_back(g_signal_connect(widget_, "drag-data-received", G_CALLBACK(on_data), this));
}

DropTarget::~DropTarget() {
  // The idle source holds this object as its data, so it must go before the object does.
  if (pending_leave_) g_source_remove(pending_leave_);
  for (gulong handler : handlers_) g_signal_handler_disconnect(widget_, handler);
}

bool DropTarget::carries_uris(GdkDragContext* context) const {
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list_) return true;
  }
  return false;
}

void DropTarget::report(WindowEvent::Kind kind, std::vector<std::string> paths) {
  report_(WindowEvent{kind, std::move(paths), position_});
}

gboolean DropTarget::on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer raw) {
  auto* self = static_cast<DropTarget*>(raw);
  // FALSE lets the web view's own motion handling take the page's drag.
  if (from_inside(context)) return FALSE;  // the page's own drag and drop
  if (self->pending_leave_) {
    g_source_remove(self->pending_leave_);
    self->pending_leave_ = 0;
  }
  // Widget coordinates are logical pixels from the web content's top-left corner.
  self->position_ = DropPosition{static_cast<double>(x), static_cast<double>(y)};
  // A context not seen before is a new drag and becomes an enter. With URIs, the enter is reported
  // from on_data once the paths arrive. While they are awaited, motions send no over events.
  if (self->active_ != context) {
    self->active_ = context;
    if (self->carries_uris(context)) {
      self->awaiting_ = Awaiting::EnterPaths;
      gtk_drag_get_data(widget, context, self->uri_list_, time);
    } else {
      self->report(WindowEvent::Kind::DragEnter);
    }
  } else if (self->awaiting_ == Awaiting::Nothing) {
    self->report(WindowEvent::Kind::DragOver);
  }
  // Every outside drag is accepted as a copy, whatever it carries.
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void DropTarget::on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer raw) {
  auto* self = static_cast<DropTarget*>(raw);
  if (from_inside(context)) return;
  // Ends this emission here, so the later handlers never see the outside drag leave.
  g_signal_stop_emission_by_name(widget, "drag-leave");
  // GTK sends a leave just before a drop; only a leave that no drop follows is reported.
  if (!self->pending_leave_) self->pending_leave_ = g_idle_add(&DropTarget::on_leave_settled, self);
}

gboolean DropTarget::on_leave_settled(gpointer raw) {
  auto* self = static_cast<DropTarget*>(raw);
  self->pending_leave_ = 0;
  // Clearing the context makes the next motion count as a fresh enter.
  self->active_ = nullptr;
  self->awaiting_ = Awaiting::Nothing;
  self->report(WindowEvent::Kind::DragLeave);
  return G_SOURCE_REMOVE;
}

gboolean DropTarget::on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer raw) {
  auto* self = static_cast<DropTarget*>(raw);
  if (from_inside(context)) return FALSE;
  if (self->pending_leave_) {
    g_source_remove(self->pending_leave_);
    self->pending_leave_ = 0;
  }
  self->position_ = DropPosition{static_cast<double>(x), static_cast<double>(y)};
  // Cleared so that a later drag over the widget starts with an enter again.
  self->active_ = nullptr;
  if (self->carries_uris(context)) {
    self->awaiting_ = Awaiting::DropPaths;
    gtk_drag_get_data(widget, context, self->uri_list_, time);
  } else {
    self->awaiting_ = Awaiting::Nothing;
    self->report(WindowEvent::Kind::DragDrop);
    // success TRUE and delete FALSE tell the source the drop was taken as a copy.
    gtk_drag_finish(context, TRUE, FALSE, time);
  }
  return TRUE;
}

void DropTarget::on_data(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                         guint time, gpointer raw) {
  auto* self = static_cast<DropTarget*>(raw);
  if (from_inside(context)) return;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  // The state is reset before reporting, so data that arrives when nothing asked for it is
  // ignored.
  const Awaiting awaiting = std::exchange(self->awaiting_, Awaiting::Nothing);
  if (awaiting == Awaiting::EnterPaths) {
    self->report(WindowEvent::Kind::DragEnter, dropped_paths(data));
  } else if (awaiting == Awaiting::DropPaths) {
    self->report(WindowEvent::Kind::DragDrop, dropped_paths(data));
    // For drops that carry URIs, the source is told the drop finished only once their paths have
    // been read.
    gtk_drag_finish(context, TRUE, FALSE, time);
  }
}

}  // namespace corvanta::shell
