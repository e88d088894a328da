#pragma once
// The fixed application configuration that ships inside the program, and the context
// that start-up builds from it.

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

ProductInfo product_info();
WindowConfig main_window_config();
UpdaterConfig updater_config();
std::vector<std::string> bundle_icons();
// The capability of window "main": 113 operations and the general allow lists.
Capability main_window_capability();
// The application's icon drawn at side x side pixels, 4 bytes a pixel (RGBA).
std::vector<uint8_t> app_icon_rgba(int side);
std::vector<uint8_t> default_window_icon();

Result<SemVer> parse_semver(std::string_view text);

// Builds the whole context; runs on the start-up thread.
Result<AppContext> build_app_context(std::span<const EmbeddedAsset> assets);

}  // namespace corvanta
