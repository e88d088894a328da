#pragma once
// Internal to db/views. What both generated views share: the tag that names a view,
// the checks on the folder node a view starts from, the names a walk leaves out and the
// connecting relationship. Defined in generated_tags.cpp.

#include <cstdint>
#include <string>
#include <string_view>

#include "db/sqlite/connection.h"
#include "db/records.h"
#include "db/result.h"

namespace corvanta {

// scheme + project id + "::" + folder path, e.g. "tree://7::/projects/case".
std::string view_tag(std::string_view scheme, int64_t project_id, const std::string& folder_path);

// Reads the node a view starts from and checks that it belongs to the project.
// Errors: get_node's own, "Root node not found", "Folder does not belong to this project".
Result<FileNode> find_view_root(Connection& db, int64_t project_id, int64_t root_node_id);

// Only nodes stored as folders can be walked; an absent type counts as not a folder.
bool is_folder_node(const FileNode& node);

// Names starting with "." are left out of both walks; a name that is not valid UTF-8
// never counts as hidden.
bool is_hidden_name(std::string_view name);

// The unlabelled, one-way, straight relationship that a view draws between two nodes.
NewRelationship view_relationship(int64_t project_id, int64_t source_id, int64_t target_id, const std::string& tag);

}  // namespace corvanta
