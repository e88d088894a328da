#pragma once
// Window events as the shell reports them, and the handler that turns the four phases of
// a file drag into the page's three file-drop events. Never touches the toolkit; paths
// that are not UTF-8 still give valid JSON.

#include <optional>
#include <string>
#include <vector>

namespace corvanta {

class AppHandle;

struct DropPosition {
  double x = 0;  // logical pixels from the web content's left edge
  double y = 0;  // logical pixels from the web content's top edge
};

struct WindowEvent {
  enum class Kind {
    DragEnter,
    DragOver,
    DragDrop,
    DragLeave,
    // Anything else the window reports; the handler ignores these.
    Other,
  };
  Kind kind = Kind::Other;
  std::vector<std::string> paths;  // Enter and Drop only, in the platform's order
  DropPosition position;
};

struct PageEvent {
  std::string name;
  std::string payload_json;
};

// The event a window event turns into; nullopt for every non-drag event.
std::optional<PageEvent> page_event_for(const WindowEvent& event);

// Emits that event; failures to emit are dropped.
void handle_window_event(AppHandle& app, const WindowEvent& event);

}  // namespace corvanta
