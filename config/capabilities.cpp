// The capability list of the main window: the plugin operations its page may call, the
// scope each one's argument is checked against, and the general allow lists. Plain
// values only; an operation missing here is refused, so nothing is allowed by default.

#include "lib/app/app_config.h"

namespace corvanta {

CapabilityConfig main_window_capability_config() {
  return CapabilityConfig{
      .window_label = "main",
      // The framework's default set for its core features, then what the page uses itself.
      .operations =
          {
              {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version",
                       "framework_version"}},
              {"dialog", {"ask", "confirm", "message", "open", "save"}},
              {"event", {"emit", "emit_to", "listen", "unlisten"}},
              {"fs", {"exists", "mkdir", "open", "read_dir", "read_file", "read_text_file", "read_text_file_lines",
                      "read_text_file_lines_next", "write", "write_file", "write_text_file"}},
              {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
              {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new",
                        "popup", "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
                        "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
                        "set_checked", "set_enabled", "set_icon", "set_text", "text"}},
              {"opener", {"open_path", "open_url", "reveal_item_in_dir"}},
              {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                        "resolve_directory"}},
              {"process", {"exit", "restart"}},
              {"resources", {"close"}},
              {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
                        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
                        "set_visible"}},
              {"updater", {"check", "download", "download_and_install", "install"}},
              {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
              {"window", {"available_monitors", "current_monitor", "cursor_position", "get_all_windows",
                          "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top",
                          "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen",
                          "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable",
                          "is_visible", "monitor_from_point", "outer_position", "outer_size", "primary_monitor",
                          "scale_factor", "theme", "title"}},
          },
      .scopes =
          {
              // File operations that may touch any path.
              {"fs", {"open", "write", "write_file", "write_text_file", "read_text_file", "read_file", "mkdir"},
               ScopeKind::Path, {"**", "$HOME/**", "$DOWNLOAD/**"}},
              // Every other file operation reaches only the home and downloads folders and
              // their direct children, through the general list below.
              {"fs", {}, ScopeKind::Path, {}},
              {"opener", {"open_path"}, ScopeKind::Path, {"$HOME/**"}},
              {"opener", {"open_url"}, ScopeKind::Url, {}},
          },
      .general =
          {
              {"fs", {"$HOME", "$HOME/*", "$DOWNLOAD", "$DOWNLOAD/*"}},
              {"opener", {"mailto:*", "tel:*", "http://*", "https://*"}},
          },
  };
}

}  // namespace corvanta
