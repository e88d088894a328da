/*
 * Builds the path variables for scope checks and decides whether a window's plugin call is
 * admitted. The operation is checked against the capability first. The first matching allowed
 * operation then decides whether a "path" or "url" argument must also pass its scope.
 */
#include "lib/plugin_access.h"

#include <glib.h>

#include <string>

namespace corvanta {

PathVariables user_path_variables() {
  PathVariables vars;
  vars.home = g_get_home_dir();
  const char* download = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // Falls back to "Downloads" under the home folder when GLib reports no download folder.
  vars.download = download ? download : vars.home + "/Downloads";
  return vars;
}

Status admit_plugin_call(const CapabilityAuthority& authority, std::string_view window_label,
                         std::string_view plugin, std::string_view operation, const nlohmann::json& args,
                         const PathVariables& vars) {
  if (Status allowed = authority.check_operation(window_label, plugin, operation); !allowed) return allowed;
  // Points into `args` for a string value under `key`. It gives null when `args` is not an object,
  // lacks the key or holds another type there.
  const auto text_argument = [&](const char* key) -> const std::string* {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(key);
    return it != args.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
  };
  const std::string qualified = std::string(plugin) + "." + std::string(operation);
  // Only the first entry matching plugin and operation decides. An operation without a matching
  // entry, or one with another scope, is admitted once check_operation has passed.
  for (const AllowedOperation& op : authority.capability().operations) {
    if (op.plugin != plugin || op.operation != operation) continue;
    if (op.scope == ScopeKind::Path) {
      // Operations on an open file were checked when it was opened.
      const bool on_open_file = operation == "write" || operation == "read_text_file_lines_next";
      if (on_open_file) return {};
      if (const std::string* path = text_argument("path")) {
        return authority.check_path(window_label, plugin, operation, *path, vars);
      }
      return fail(qualified + ": missing required key path");
    }
    if (op.scope == ScopeKind::Url) {
      if (const std::string* url = text_argument("url")) return authority.check_url(window_label, plugin, operation, *url);
      return fail(qualified + ": missing required key url");
    }
    return {};
  }
  return {};
}

}  // namespace corvanta
