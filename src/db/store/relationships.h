#pragma once
// The relationship store: the links between two nodes of a project, with their shape.
// Both ends must be stored nodes; a link to an unknown node is refused, never stored.

#include <cstdint>
#include <optional>
#include <vector>

#include "db/sqlite/connection.h"
#include "db/records.h"
#include "db/result.h"

namespace corvanta {

Result<std::vector<Relationship>> list_relationships(Connection& db, int64_t project_id);
Result<Relationship> insert_relationship(Connection& db, const NewRelationship& relationship);
// For many rows: the insert prepared once, then one call per row.
Result<Statement> prepare_relationship_insert(Connection& db);
Result<Relationship> insert_relationship(Connection& db, Statement& insert, const NewRelationship& relationship);
Result<Relationship> update_relationship(Connection& db, int64_t id, const RelationshipChanges& changes);
Status delete_relationship(Connection& db, int64_t id);
Result<std::optional<Relationship>> get_relationship(Connection& db, int64_t id);

}  // namespace corvanta
