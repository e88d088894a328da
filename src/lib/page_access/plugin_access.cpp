/*
 * Decides whether a page may make a plugin call, and builds the judge that later checks what the
 * call really opens. admit_plugin_call first refuses a NUL byte in any argument that names a file.
 * It then asks the capability authority about the operation. Last, it checks the path or URL
 * argument against the first capability entry for that plugin and operation. admit_judged_call
 * wraps this and returns a scope_judge bound to the call; run_page_fs_call and run_page_kept_write
 * pass that judge into the file operations and turn thrown errors into error texts.
 */
#include "lib/page_access/plugin_access.h"

#include <glib.h>

#include <algorithm>
#include <string>

namespace corvanta {
namespace {

// The arguments that name files: a path, the folder it must stay below, the parts of a
// path to join, a dialog's start.
bool names_path_with_nul(const nlohmann::json& args) {
  // Arguments that are not an object name no path here, and values that are not strings are not
  // looked at.
  if (!args.is_object()) return false;
  const auto has_nul = [](const nlohmann::json& value) {
    return value.is_string() && value.get_ref<const std::string&>().find('\0') != std::string::npos;
  };
  for (const char* key : {"path", "beneath", "defaultPath"}) {
    if (const auto it = args.find(key); it != args.end() && has_nul(*it)) return true;
  }
  // Only the string elements of "paths" are tested; a "paths" that is not an array is passed over.
  if (const auto it = args.find("paths"); it != args.end() && it->is_array()) {
    return std::any_of(it->begin(), it->end(), has_nul);
  }
  return false;
}

}  // namespace

PathVariables user_path_variables() {
  PathVariables vars;
  vars.home = g_get_home_dir();
  // GLib answers null when no downloads folder is configured, hence the fallback below home.
  const char* download = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  vars.download = download ? download : vars.home + "/Downloads";
  return vars;
}

Status admit_plugin_call(const CapabilityAuthority& authority, std::string_view window_label,
                         std::string_view plugin, std::string_view operation, const nlohmann::json& args,
                         const PathVariables& vars) {
  // The NUL test comes first, so the scope checks never see a path that C calls would cut short at
  // its NUL.
  if (names_path_with_nul(args)) return fail(std::string(kNulPathError));
  // The operation must be in the window's capability before its scope is looked at; a refusal is
  // returned as the authority gave it.
  if (Status allowed = authority.check_operation(window_label, plugin, operation); !allowed) return allowed;
  const auto text_argument = [&](const char* key) -> const std::string* {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(key);
    return it != args.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
  };
  const std::string qualified = std::string(plugin) + "." + std::string(operation);
  // Every branch below returns, so only the first entry that matches both plugin and operation
  // decides. With no match, the operation check alone admits the call.
  for (const AllowedOperation& op : authority.capability().operations) {
    if (op.plugin != plugin || op.operation != operation) continue;
    if (op.scope == ScopeKind::Path) {
      // Operations on an open file were checked when it was opened.
      const bool reads_on = (operation == "read_file" || operation == "read_text_file") && args.is_object() &&
                            args.contains("rid") && !args.contains("path");
      // reads_on is the same test fs_operation uses to continue a chunked read, a rid with no
      // path. So each call admitted here without a path check is one that works on a file already
      // opened, and so already judged.
      const bool on_open_file = operation == "write" || operation == "read_text_file_lines_next" || reads_on;
      if (on_open_file) return {};
      const std::string* path = text_argument("path");
      // A path-scoped operation without a string path is refused rather than admitted unchecked.
      if (!path) return fail(qualified + ": missing required key path");
      if (Status admitted = authority.check_path(window_label, plugin, operation, *path, vars); !admitted) {
        return admitted;
      }
      // The folder a write must stay below is held to the same scope as the path.
      if (const std::string* beneath = text_argument("beneath")) {
        // A beneath outside the scope refuses the call even when the path itself lies inside it.
        return authority.check_path(window_label, plugin, operation, *beneath, vars);
      }
      return {};
    }
    if (op.scope == ScopeKind::Url) {
      // A URL-scoped operation must carry a string url, which the authority checks for this
      // window, plugin and operation.
      if (const std::string* url = text_argument("url")) return authority.check_url(window_label, plugin, operation, *url);
      return fail(qualified + ": missing required key url");
    }
    // Other scopes need no argument check once the operation is allowed.
    return {};
  }
  return {};
}

PathJudge scope_judge(const CapabilityAuthority& authority, std::string window_label, std::string plugin,
                      std::string operation, std::string shown, PathVariables vars) {
  // The authority outlives every call: it is part of the application context.
  return [&authority, window_label = std::move(window_label), plugin = std::move(plugin),
          operation = std::move(operation), shown = std::move(shown),
          vars = std::move(vars)](const std::string& real_path) -> Status {
    // Refusals name shown, so the page sees the path it gave and not the resolved one.
    return authority.check_real_path(window_label, plugin, operation, real_path, shown, vars);
  };
}

std::string path_argument(const nlohmann::json& args) {
  const auto path = args.is_object() ? args.find("path") : args.end();
  // A missing or non-string path gives the empty string, which then serves as the name shown in
  // refusals.
  return path != args.end() && path->is_string() ? path->get<std::string>() : std::string();
}

Result<PathJudge> admit_judged_call(const CapabilityAuthority& authority, std::string_view window_label,
                                    std::string_view plugin, std::string_view operation, const nlohmann::json& args,
                                    const PathVariables& vars) {
  // The names are checked before any judge is built, so a plainly forbidden call opens nothing.
  if (Status admitted = admit_plugin_call(authority, window_label, plugin, operation, args, vars); !admitted) {
    return std::move(admitted).take_error();
  }
  // A name may lead elsewhere by the time the call opens it: what it opens is judged.
  return scope_judge(authority, std::string(window_label), std::string(plugin), std::string(operation),
                     path_argument(args), vars);
}

Result<PathJudge> admit_write_chunk(const CapabilityAuthority& authority, std::string_view window_label,
                                    const std::string& path, const std::string& beneath, const PathVariables& vars) {
  nlohmann::json args{{"path", path}};
  // beneath is added only when given, so an empty one is never checked against the scope as if it
  // were a path.
  if (!beneath.empty()) args["beneath"] = beneath;
  return admit_judged_call(authority, window_label, "fs", "write_file", args, vars);
}

Result<nlohmann::json> run_page_fs_call(const CapabilityAuthority& authority, std::string_view window_label,
                                        std::string_view operation, const nlohmann::json& args,
                                        const PathVariables& vars, OpenFiles& files) {
  Result<PathJudge> judge = admit_judged_call(authority, window_label, "fs", operation, args, vars);
  if (!judge) return std::move(judge).take_error();
  // A throw would leave the page without any answer: it becomes the error text.
  try {
    // The judge goes into the operation, so each path it opens is checked on what was really
    // opened.
    return fs_operation(operation, args, files, *judge);
  } catch (const std::exception& error) {
    return fail("Failed to " + std::string(operation) + ": " + error.what());
  }
}

Status run_page_kept_write(const CapabilityAuthority& authority, std::string_view window_label,
                           const nlohmann::json& args, const PathVariables& vars, std::string_view json) {
  Result<PathJudge> judge = admit_judged_call(authority, window_label, "fs", "write_text_file", args, vars);
  if (!judge) return std::move(judge).take_error();
  // The path is read again only so the error text below can name it; the judge already holds it as
  // shown.
  const std::string path = path_argument(args);
  try {
    // The kept answer's JSON text is written through the same judge that admit_judged_call built
    // for write_text_file.
    return write_kept_answer(path, json, *judge);
  } catch (const std::exception& error) {
    return fail("Failed to write " + path + ": " + error.what());
  }
}

}  // namespace corvanta
