#pragma once
// The application configuration that ships inside the program, and the context that
// start-up builds from it. The records' values live in config/, one file per record;
// here are their shapes and what is built from them. Never touches the toolkit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/result.h"
#include "lib/page_access/capabilities.h"

namespace corvanta {

struct ProductInfo {
  std::string name;  // also the window title and the start page's title
  std::string version;
  std::string identifier;
  std::string package_name;
  std::string authors;
  std::string description;
};

struct SemVer {
  int major = 0;
  int minor = 0;
  int patch = 0;
};

struct WindowConfig {
  std::string label;
  std::string start_page;  // a path in the asset table, without the leading "/"
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool maximized = false;
  bool resizable = true;
  bool decorations = true;
  bool file_drop = true;
};

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string pubkey;
  std::string ca_file;  // empty: the system's trusted certificates; set by test builds only
};

// Where the page's build lands and where its development server listens.
struct PageSource {
  std::string frontend_dist;
  std::string dev_url;
};

struct OperationGroup {
  std::string plugin;
  std::vector<std::string> operations;
};

// How the argument of an allowed operation is checked. A rule with no operations covers
// every operation of its plugin; the first rule that covers an operation applies, and an
// operation no rule covers is not scoped.
struct ScopeRule {
  std::string plugin;
  std::vector<std::string> operations;
  ScopeKind scope = ScopeKind::None;
  std::vector<std::string> own_allow;
};

struct CapabilityConfig {
  std::string window_label;
  std::vector<OperationGroup> operations;
  std::vector<ScopeRule> scopes;
  std::vector<PluginScope> general;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// A rounded rectangle on the icon's grid.
struct IconRect {
  double left = 0, top = 0, width = 0, height = 0, radius = 0;
};

struct IconCard {
  IconRect rect;
  Rgb colour;
};

// The icon drawn on a grid of `grid` units, scaled to the side asked for: a background
// shaded from its top-left to its bottom-right corner, cards on top of it, and nothing
// outside the background.
struct IconDrawing {
  double grid = 0;
  IconRect background;
  Rgb background_from;
  Rgb background_to;
  std::vector<IconCard> cards;
};

// One file of the page's build, stored zstd-compressed.
struct EmbeddedAsset {
  std::string_view path;  // absolute: "/index.html"
  const unsigned char* data = nullptr;
  size_t size = 0;           // compressed bytes
  size_t original_size = 0;  // bytes once decompressed
};

struct AppContext {
  ProductInfo product;
  SemVer version;
  WindowConfig window;
  std::vector<std::string> icons;
  UpdaterConfig updater;
  std::string frontend_dist;
  std::string dev_url;
  std::span<const EmbeddedAsset> assets;
  std::vector<uint8_t> default_icon_rgba;  // 32 x 32, 4 bytes a pixel
  CapabilityAuthority capabilities;
};

inline constexpr int kDefaultIconSide = 32;
// The size dialogs such as About draw the application's icon from.
inline constexpr int kLargeIconSide = 128;

// The shipped records, each defined in its own file under config/.
ProductInfo product_info();
std::vector<std::string> bundle_icons();
PageSource page_source();
WindowConfig main_window_config();
UpdaterConfig updater_config();
CapabilityConfig main_window_capability_config();
IconDrawing app_icon_drawing();

// The capability of window "main": 113 operations and the general allow lists.
Capability main_window_capability();
// The application's icon drawn at side x side pixels, 4 bytes a pixel (RGBA).
std::vector<uint8_t> app_icon_rgba(int side);
std::vector<uint8_t> default_window_icon();

Result<SemVer> parse_semver(std::string_view text);

// Builds the whole context; runs on the start-up thread.
Result<AppContext> build_app_context(std::span<const EmbeddedAsset> assets);

}  // namespace corvanta
