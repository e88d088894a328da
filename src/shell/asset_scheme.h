#pragma once
// The app's own URI scheme: the page and its files from the embedded asset table, and the
// bridge's byte uploads. Nothing is read from the file system.

#include <webkit2/webkit2.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lib/app/app_config.h"

namespace corvanta::shell {

class Bridge;

inline constexpr const char* kAppScheme = "corvanta";

// Decompresses the asset at an absolute path ("/" means the start page).
std::optional<std::string> load_asset(std::span<const EmbeddedAsset> assets, std::string_view path,
                                      std::string_view start_page);
std::string mime_type_for(std::string_view path);

void register_app_scheme(WebKitWebContext* context, std::span<const EmbeddedAsset> assets, std::string start_page,
                         Bridge* bridge);

}  // namespace corvanta::shell
