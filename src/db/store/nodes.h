#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/sqlite/connection.h"
#include "db/files/file_meta.h"
#include "db/records.h"
#include "db/result.h"

namespace corvanta {

// The 18 stored node columns in record order, for every read of nodes.
extern const char* const kNodeColumns;

Result<std::vector<FileNode>> list_nodes(Connection& db, int64_t project_id);
Result<std::vector<FileNode>> insert_nodes(Connection& db, int64_t project_id,
                                           const std::vector<NewNodePayload>& payloads);
// The same, with what a walk already read of each payload's path (index by index) so the
// path is not read twice; an absent entry, or one past the end of the list, is read here.
// Hand over only metadata read from the very path text of an entry that is no symbolic
// link: that is what reading it with links followed would give.
Result<std::vector<FileNode>> insert_nodes(Connection& db, int64_t project_id,
                                           const std::vector<NewNodePayload>& payloads,
                                           const std::vector<std::optional<FileStat>>& known_facts);
Status update_node_position(Connection& db, int64_t id, double x, double y);
Result<FileNode> rename_node(Connection& db, int64_t id, const std::string& display_name);
Result<FileNode> update_node_notes_tags(Connection& db, int64_t id, const OptText& notes, const OptText& tags);
Status delete_node(Connection& db, int64_t id);
Result<std::optional<FileNode>> get_node(Connection& db, int64_t id);
Result<FileNode> node_from_row(sqlite3_stmt* row);

}  // namespace corvanta
