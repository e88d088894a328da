#pragma once
// The application's preferences: one text value per key. An unset key reads as none,
// never as an empty text.

#include <optional>
#include <string>

#include "db/sqlite/connection.h"
#include "db/result.h"

namespace corvanta {

Result<std::optional<std::string>> get_preference(Connection& db, const std::string& key);
Status set_preference(Connection& db, const std::string& key, const std::string& value);

}  // namespace corvanta
