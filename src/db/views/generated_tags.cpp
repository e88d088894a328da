// The tag that names a view, the checks on its folder node, and the clearing of a view
// by its tag. Clearing removes only the rows of that tag in that project.

#include "db/views/generated_view_support.h"
#include "db/views/generated_views.h"
#include "db/store/nodes.h"
#include "db/files/path_facts.h"
#include "db/sqlite/statement.h"

namespace corvanta {

std::string view_tag(std::string_view scheme, int64_t project_id, const std::string& folder_path) {
  std::string tag(scheme);
  tag.append(std::to_string(project_id)).append("::").append(folder_path);
  return tag;
}

// There are three ways to fail. A store error from get_node is passed through unchanged. A
// successful read with an empty optional gives "Root node not found". A node from another project
// gives the ownership error.
Result<FileNode> find_view_root(Connection& db, int64_t project_id, int64_t root_node_id) {
  auto found = get_node(db, root_node_id);
  if (!found) return std::move(found).take_error();
  if (!found->has_value()) return fail("Root node not found");
  FileNode node = std::move(**found);
  if (node.project_id != project_id) return fail("Folder does not belong to this project");
  return node;
}

bool is_folder_node(const FileNode& node) { return node.file_type && *node.file_type == "FOLDER"; }

// An empty name is never hidden. The UTF-8 check is part of the same condition, so "." followed by
// invalid bytes is not hidden and is walked.
bool is_hidden_name(std::string_view name) { return !name.empty() && name.front() == '.' && is_valid_utf8(name); }

// Sets only the project, the two endpoints and the tag. Every other field of NewRelationship keeps
// its default.
NewRelationship view_relationship(int64_t project_id, int64_t source_id, int64_t target_id, const std::string& tag) {
  NewRelationship link;
  link.project_id = project_id;
  link.source_id = source_id;
  link.target_id = target_id;
  link.generated_tag = tag;
  return link;
}

namespace {

// Holds one SQL text, with ?1 for the project and ?2 for the tag, plus the error context for each
// stage that can fail: prepare, bind and step.
struct TaggedQuery {
  const char* sql;
  const char* prepare_context;
  const char* query_context;
  const char* collect_context;
};

const TaggedQuery kTaggedRelationships{
    "SELECT id FROM relationships WHERE project_id = ?1 AND generated_tag = ?2",
    "prepare select relationships by tag",
    "query relationships by tag",
    "collect relationships by tag",
};

const TaggedQuery kTaggedNodes{
    "SELECT id FROM nodes WHERE project_id = ?1 AND generated_tag = ?2",
    "prepare select nodes by tag",
    "query nodes by tag",
    "collect nodes by tag",
};

// Steps until SQLITE_DONE and collects column 0 of each row. Any other step code, or an unreadable
// id, ends the call with an error and no partial list. A tag with no rows gives an empty vector.
Result<std::vector<int64_t>> select_tagged_ids(Connection& db, const TaggedQuery& query, int64_t project_id,
                                               const std::string& tag) {
  auto prepared = db.prepare(query.sql);
  if (!prepared) return store_error(query.prepare_context, prepared.error());
  Statement& stmt = *prepared;
  // A bind failure is reported under the query context, not the prepare context.
  if (!stmt.bind(1, project_id) || !stmt.bind(2, std::string_view(tag))) {
    return store_error(query.query_context, db.raw());
  }
  std::vector<int64_t> ids;
  for (;;) {
    int rc = stmt.step();
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return store_error(query.collect_context, db.raw());
    auto id = read_int(stmt.raw(), 0);
    if (!id) return store_error(query.collect_context, id.error());
    ids.push_back(*id);
  }
  return ids;
}

// The delete must finish in a single step. Any result other than SQLITE_DONE becomes an error
// under the given context.
Status delete_tagged(Connection& db, const char* sql, const char* context, int64_t project_id,
                     const std::string& tag) {
  auto prepared = db.prepare(sql);
  if (!prepared) return store_error(context, prepared.error());
  Statement& stmt = *prepared;
  if (!stmt.bind(1, project_id) || !stmt.bind(2, std::string_view(tag))) return store_error(context, db.raw());
  if (stmt.step() != SQLITE_DONE) return store_error(context, db.raw());
  return {};
}

}  // namespace

// Both id lists are read before either delete, so the result names the rows the deletes are about
// to remove. Both selects and both deletes use the same project and tag filter. This function
// opens no transaction, so a failure after the first delete does not restore what it already
// removed.
Result<TimelineClearResult> clear_generated_tag(Connection& db, int64_t project_id, const std::string& tag) {
  TimelineClearResult result;
  result.tag = tag;

  auto relationship_ids = select_tagged_ids(db, kTaggedRelationships, project_id, tag);
  if (!relationship_ids) return std::move(relationship_ids).take_error();
  result.removed_relationship_ids = std::move(*relationship_ids);

  auto node_ids = select_tagged_ids(db, kTaggedNodes, project_id, tag);
  if (!node_ids) return std::move(node_ids).take_error();
  result.removed_node_ids = std::move(*node_ids);

  // Tagged relationships are removed by their own statement before the nodes. This is why they
  // appear in removed_relationship_ids, unlike the untagged ones dropped with the nodes.
  if (auto done = delete_tagged(db, "DELETE FROM relationships WHERE project_id = ?1 AND generated_tag = ?2",
                                "delete relationships by tag", project_id, tag);
      !done) {
    return std::move(done).take_error();
  }
  // Deleting the nodes also drops, through the cascade, any untagged relationship the
  // user drew to them; those are not reported.
  if (auto done = delete_tagged(db, "DELETE FROM nodes WHERE project_id = ?1 AND generated_tag = ?2",
                                "delete nodes by tag", project_id, tag);
      !done) {
    return std::move(done).take_error();
  }
  return result;
}

}  // namespace corvanta
