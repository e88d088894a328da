#pragma once
// The database files that SQLite found damaged in this process, each with the error text
// that showed it. Once a file is here the commands only read it: nothing here deletes,
// replaces or repairs a file, and a damage is never forgotten before the process ends.

#include <optional>
#include <string>

namespace corvanta {

// SQLite's answers for a file whose content is not a sound database: SQLITE_CORRUPT
// (with its extended forms) and SQLITE_NOTADB.
bool is_damage_code(int result_code);

// Records `path` as damaged; the first error text recorded for it is the one kept.
void note_damaged_file(const std::string& path, const std::string& error);

// The error text that showed `path` damaged; none while it has not been found damaged.
std::optional<std::string> damaged_file_error(const std::string& path);

}  // namespace corvanta
