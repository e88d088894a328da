#pragma once
// Opening the database file with its schema and additive migrations. A migration only
// adds; it never drops, renames or rewrites a column, so an older file keeps its rows.

#include <optional>
#include <string>

#include "db/sqlite/connection.h"
#include "db/result.h"

namespace corvanta {

// The per-user data folder: $XDG_DATA_HOME (when absolute) or ~/.local/share, + "/corvanta".
std::optional<std::string> resolve_data_dir();

// The database file in that folder, whether or not it exists yet.
std::optional<std::string> database_file_path();

// Finds or creates the data folder and the database file, applies the pragmas, the
// schema and the migrations, and hands back the open connection.
Result<Connection> connect();

// The same sequence on a given database file (used by connect and by tests). A failure
// that shows the file damaged is recorded against `file_path` (see damaged_files.h).
Result<Connection> open_database_file(const std::string& file_path);

}  // namespace corvanta
