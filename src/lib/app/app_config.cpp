#include "lib/app/app_config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace corvanta {
namespace {

#ifndef CORVANTA_RELEASE_HOST
#define CORVANTA_RELEASE_HOST "releases.corvanta.app"
#endif
#ifndef CORVANTA_UPDATER_PUBKEY
#define CORVANTA_UPDATER_PUBKEY ""
#endif

struct OperationGroup {
  const char* plugin;
  std::initializer_list<const char*> operations;
};

// The framework's default set for its core features, then what the page uses itself.
const OperationGroup kAllowedGroups[] = {
    {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version",
             "framework_version"}},
    {"dialog", {"ask", "confirm", "message", "open", "save"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs", {"exists", "mkdir", "open", "read_dir", "read_file", "read_text_file", "read_text_file_lines",
            "read_text_file_lines_next", "write", "write_file", "write_text_file"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup",
              "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
              "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
              "set_text", "text"}},
    {"opener", {"open_path", "open_url", "reveal_item_in_dir"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
    {"process", {"exit", "restart"}},
    {"resources", {"close"}},
    {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
              "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
    {"updater", {"check", "download", "download_and_install", "install"}},
    {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window", {"available_monitors", "current_monitor", "cursor_position", "get_all_windows", "inner_position",
                "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated",
                "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable",
                "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
                "primary_monitor", "scale_factor", "theme", "title"}},
};

// File operations that may touch any path; every other file operation reaches only the
// home and downloads folders and their direct children.
const std::initializer_list<const char*> kFsAnywhere = {"open", "write", "write_file", "write_text_file",
                                                         "read_text_file", "read_file", "mkdir"};

bool contains(std::initializer_list<const char*> list, std::string_view value) {
  return std::any_of(list.begin(), list.end(), [&](const char* item) { return value == item; });
}

// The icon: the logo's dark rounded square with its three cards.
uint8_t blend(double from, double to, double t) { return static_cast<uint8_t>(std::lround(from + (to - from) * t)); }

bool inside_rounded_rect(double x, double y, double left, double top, double w, double h, double r) {
  if (x < left || y < top || x > left + w || y > top + h) return false;
  const double cx = std::clamp(x, left + r, left + w - r);
  const double cy = std::clamp(y, top + r, top + h - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

}  // namespace

ProductInfo product_info() {
  return ProductInfo{"Corvanta", "0.1.0", "com.corvanta.app", "corvanta", "Corvanta", "Corvanta desktop app"};
}

WindowConfig main_window_config() {
  WindowConfig window;
  window.label = "main";
  window.start_page = "index.html";
  window.title = "Corvanta";
  window.width = 1280;
  window.height = 800;
  window.min_width = 1100;
  window.min_height = 680;
  window.maximized = true;
  return window;
}

UpdaterConfig updater_config() {
  return UpdaterConfig{{std::string("https://") + CORVANTA_RELEASE_HOST +
                        "/storage/v1/object/public/corvanta_release/latest.json"},
                       CORVANTA_UPDATER_PUBKEY};
}

std::vector<std::string> bundle_icons() {
  return {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};
}

Capability main_window_capability() {
  Capability capability;
  capability.window_label = "main";
  for (const OperationGroup& group : kAllowedGroups) {
    for (const char* name : group.operations) {
      AllowedOperation op{group.plugin, name, ScopeKind::None, {}};
      const std::string_view plugin = group.plugin;
      if (plugin == "fs") {
        op.scope = ScopeKind::Path;
        if (contains(kFsAnywhere, name)) op.own_allow = {"**", "$HOME/**", "$DOWNLOAD/**"};
      } else if (plugin == "opener" && op.operation == "open_path") {
        op.scope = ScopeKind::Path;
        op.own_allow = {"$HOME/**"};
      } else if (plugin == "opener" && op.operation == "open_url") {
        op.scope = ScopeKind::Url;
      }
      capability.operations.push_back(std::move(op));
    }
  }
  capability.general = {
      {"fs", {"$HOME", "$HOME/*", "$DOWNLOAD", "$DOWNLOAD/*"}},
      {"opener", {"mailto:*", "tel:*", "http://*", "https://*"}},
  };
  return capability;
}

std::vector<uint8_t> app_icon_rgba(int side) {
  const int n = std::max(side, 1);
  // The drawing is laid out on the 32-pixel grid and scaled to the side asked for.
  const double s = n / 32.0;
  std::vector<uint8_t> pixels(static_cast<size_t>(n) * n * 4, 0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double px = (x + 0.5) / s, py = (y + 0.5) / s;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * n + x) * 4];
      if (!inside_rounded_rect(px, py, 0, 0, 32, 32, 7)) continue;
      const double t = (px + py) / 64.0;
      p[0] = blend(0x02, 0x0B, t);
      p[1] = blend(0x06, 0x11, t);
      p[2] = blend(0x17, 0x20, t);
      p[3] = 0xFF;
      // Cards at the logo's places, scaled from 1024 to 32.
      const bool light_card = inside_rounded_rect(px, py, 6.6, 9.9, 7.5, 4, 0.9) ||
                              inside_rounded_rect(px, py, 17.9, 18.1, 7.5, 4, 0.9);
      const bool accent_card = inside_rounded_rect(px, py, 17.9, 9.9, 7.5, 4, 0.9);
      if (light_card) {
        p[0] = 0xE2, p[1] = 0xE8, p[2] = 0xF0;
      } else if (accent_card) {
        p[0] = 0x38, p[1] = 0xBD, p[2] = 0xF8;
      }
    }
  }
  return pixels;
}

std::vector<uint8_t> default_window_icon() { return app_icon_rgba(kDefaultIconSide); }

Result<SemVer> parse_semver(std::string_view text) {
  SemVer version;
  int* parts[] = {&version.major, &version.minor, &version.patch};
  const char* cursor = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (cursor == end || *cursor != '.') return fail("invalid version \"" + std::string(text) + "\"");
      ++cursor;
    }
    const auto [next, ec] = std::from_chars(cursor, end, *parts[i]);
    if (ec != std::errc() || next == cursor || *parts[i] < 0) {
      return fail("invalid version \"" + std::string(text) + "\"");
    }
    // Leading zeros are not allowed in a semantic version ("01").
    if (*cursor == '0' && next - cursor > 1) return fail("invalid version \"" + std::string(text) + "\"");
    cursor = next;
  }
  if (cursor != end) return fail("invalid version \"" + std::string(text) + "\"");
  return version;
}

Result<AppContext> build_app_context(std::span<const EmbeddedAsset> assets) {
  AppContext context;
  context.product = product_info();
  context.window = main_window_config();
  context.frontend_dist = "../web/dist";
  context.dev_url = "http://localhost:5173";
  context.icons = bundle_icons();
  context.updater = updater_config();
  Result<SemVer> version = parse_semver(context.product.version);
  if (!version) return std::move(version).take_error();
  context.version = *version;
  if (context.window.label.empty()) return fail("invalid window label");
  context.assets = assets;
  context.default_icon_rgba = default_window_icon();
  context.capabilities = CapabilityAuthority(main_window_capability());
  return context;
}

}  // namespace corvanta
