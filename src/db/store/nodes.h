#pragma once
// The node store: a project's file cards, with the file facts read from their paths
// when they are added. A path that cannot be read fails a user's node, never stores a
// guess; a generated node of such a path is stored as unreadable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/sqlite/connection.h"
#include "db/files/file_meta.h"
#include "db/records.h"
#include "db/result.h"

namespace corvanta {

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

}  // namespace corvanta
