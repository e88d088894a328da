#pragma once
// The page's path operations: the user's folders and lexical path arithmetic. Path
// arithmetic works on the text alone and never touches the file system.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "db/result.h"

namespace corvanta {

// One of resolve_directory, join, dirname, basename, extname, is_absolute, normalize,
// resolve; answers the JSON result or an error text.
Result<nlohmann::json> path_operation(std::string_view operation, const nlohmann::json& args);

}  // namespace corvanta
