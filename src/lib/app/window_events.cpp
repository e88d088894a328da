/*
 * Maps the shell's window events to the page's file-drop events and emits them through AppHandle.
 * page_event_for chooses the event name and builds its JSON payload; handle_window_event sends it
 * and ignores kinds that have no page event.
 */
#include "lib/app/window_events.h"

#include <nlohmann/json.hpp>

#include "contract/menu_items.h"
#include "lib/app/app_handle.h"

namespace corvanta {
namespace {

std::string drag_payload(const std::vector<std::string>& paths, const DropPosition& position) {
  nlohmann::ordered_json payload;
  payload["paths"] = nlohmann::ordered_json::array();
  for (const std::string& path : paths) payload["paths"].push_back(path);
  // ordered_json keeps keys in insertion order, so the payload reads {"paths": [...], "position":
  // {"x": ..., "y": ...}}.
  payload["position"] = {{"x", position.x}, {"y", position.y}};
  // Paths are file-system bytes; a name that is not valid UTF-8 keeps its readable parts.
  return payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::optional<PageEvent> page_event_for(const WindowEvent& event) {
  switch (event.kind) {
    case WindowEvent::Kind::DragEnter:
      return PageEvent{std::string(page_event::file_drop_hover), drag_payload(event.paths, event.position)};
    case WindowEvent::Kind::DragOver:
      // Hover updates share the enter event's name but carry an empty path list; only enter and
      // drop carry the paths.
      return PageEvent{std::string(page_event::file_drop_hover), drag_payload({}, event.position)};
    case WindowEvent::Kind::DragDrop:
      return PageEvent{std::string(page_event::file_drop), drag_payload(event.paths, event.position)};
    case WindowEvent::Kind::DragLeave:
      return PageEvent{std::string(page_event::file_drop_cancelled), "{}"};
    case WindowEvent::Kind::Other:
      break;
  }
  return std::nullopt;
}

void handle_window_event(AppHandle& app, const WindowEvent& event) {
  const std::optional<PageEvent> page_event = page_event_for(event);
  if (!page_event) return;
  (void)app.emit(page_event->name, page_event->payload_json);
}

}  // namespace corvanta
