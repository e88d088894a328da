#pragma once
// Admitting a plugin call: no path argument may hold a NUL byte, the operation must be in
// the window's capability, and the path or URL it touches must lie in that operation's scope.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "db/result.h"
#include "lib/page_access/capabilities.h"
#include "lib/page_access/judged_open.h"
#include "lib/page_access/plugin_fs.h"

namespace corvanta {

// The home and downloads folders as GLib reports them (downloads falls back to
// "$HOME/Downloads" when the user has none configured).
PathVariables user_path_variables();

Status admit_plugin_call(const CapabilityAuthority& authority, std::string_view window_label,
                         std::string_view plugin, std::string_view operation, const nlohmann::json& args,
                         const PathVariables& vars);

// The judge of an operation's opened paths: the real path of what was opened must lie in
// the operation's scope. A refusal names `shown`, the path the page gave.
PathJudge scope_judge(const CapabilityAuthority& authority, std::string window_label, std::string plugin,
                      std::string operation, std::string shown, PathVariables vars);

// The call's "path" argument, or "" when it has none.
std::string path_argument(const nlohmann::json& args);

// Admits the call (admit_plugin_call) and answers the judge of the paths it opens, whose
// refusals name its "path" argument.
Result<PathJudge> admit_judged_call(const CapabilityAuthority& authority, std::string_view window_label,
                                    std::string_view plugin, std::string_view operation, const nlohmann::json& args,
                                    const PathVariables& vars);

// One chunk of a whole-file write from the bytes channel, admitted as "fs.write_file" with
// its path and the folder it must stay below (empty: none). The names are checked first, so
// that a plainly forbidden write reads no body; the answer is the judge of the real paths
// the write then opens, whose refusal names `path`.
Result<PathJudge> admit_write_chunk(const CapabilityAuthority& authority, std::string_view window_label,
                                    const std::string& path, const std::string& beneath, const PathVariables& vars);

// One file operation from the page, as the bridge runs it: admitted, then every path it
// opens judged on what was really opened. Answers the result or an error text, never
// throws.
Result<nlohmann::json> run_page_fs_call(const CapabilityAuthority& authority, std::string_view window_label,
                                        std::string_view operation, const nlohmann::json& args,
                                        const PathVariables& vars, OpenFiles& files);

// A kept answer's write (write_text_file with "kept"), admitted and judged as
// run_page_fs_call admits and judges write_text_file; `json` is the answer's text.
Status run_page_kept_write(const CapabilityAuthority& authority, std::string_view window_label,
                           const nlohmann::json& args, const PathVariables& vars, std::string_view json);

}  // namespace corvanta
