/*
 * Stores and reads a project's file nodes in SQLite. Every read maps the 18 columns of
 * kNodeColumns by position through node_from_row, and list_nodes also marks each node missing when
 * its path cannot be examined. insert_nodes works out file facts for each payload, either from a
 * stat handed in or by reading the path, and only a generated payload may fall back to an
 * unreadable placeholder. It binds one reused INSERT and builds the answer from the bound values,
 * reading the row back only when a text would not read back as bound. Each update stamps
 * updated_at with now_ms and reports "Node not found" when no row changed.
 */
#include "db/store/nodes.h"

#include "db/store/bound_values.h"
#include "db/files/clock.h"
#include "db/files/file_meta.h"
#include "db/files/path_facts.h"

namespace corvanta {

namespace {

// The 18 stored node columns in record order, for every read of nodes.
constexpr const char* kNodeColumns =
    "id, project_id, display_name, file_name, file_path, file_type, file_size, modified_at, parent_folder, "
    "bookmark, notes, tags, generated_tag, pos_x, pos_y, rotation, created_at, updated_at";

// Newest first: any update that refreshes updated_at moves that node to the front of the list.
const std::string kListSql =
    std::string("SELECT ") + kNodeColumns + " FROM nodes WHERE project_id = ?1 ORDER BY updated_at DESC";
const std::string kGetSql = std::string("SELECT ") + kNodeColumns + " FROM nodes WHERE id = ?1";

// The facts a generated view stores for an entry it could not read.
FileMeta fallback_meta(const std::string& path) {
  // Fields not set here keep their FileMeta defaults, so size and modification time stay unset.
  FileMeta meta;
  auto name = last_component(path);
  // A path with no last component, or one whose name is not valid UTF-8, is named "Unknown", which
  // the row readers accept on the way back.
  meta.file_name = name && is_valid_utf8(*name) ? std::string(*name) : std::string("Unknown");
  meta.file_type = "UNREADABLE";
  meta.parent_folder = parent_folder_of(path);
  return meta;
}

// A large project's list is sized once rather than regrown; a failed count only costs that.
size_t count_project_nodes(Connection& db, int64_t project_id) {
  auto stmt = db.prepare("SELECT count(*) FROM nodes WHERE project_id = ?1");
  // A failure at prepare, bind or step gives 0, which only means the list is not sized up front.
  if (!stmt || !stmt->bind(1, project_id) || stmt->step() != SQLITE_ROW) return 0;
  return static_cast<size_t>(sqlite3_column_int64(stmt->raw(), 0));
}

// Reads go in kNodeColumns order. Each && chain stops at the first read that fails, and read_into
// leaves that read's error in error.
Result<FileNode> node_from_row(sqlite3_stmt* row) {
  FileNode node;
  Error error;
  bool ok = read_into(read_int(row, 0), node.id, error) && read_into(read_int(row, 1), node.project_id, error) &&
            read_into(read_opt_text(row, 2), node.display_name, error) && read_into(read_text(row, 3), node.file_name, error) &&
            read_into(read_text(row, 4), node.file_path, error) && read_into(read_opt_text(row, 5), node.file_type, error) &&
            read_into(read_opt_int(row, 6), node.file_size, error) && read_into(read_opt_int(row, 7), node.modified_at, error) &&
            read_into(read_opt_text(row, 8), node.parent_folder, error) && read_into(read_opt_blob(row, 9), node.bookmark, error);
  if (!ok) return error;
  // Notes, tags and rotation came with later versions; a bad value there must not hide the node.
  if (auto notes = read_opt_text(row, 10)) node.notes = std::move(notes).value();
  if (auto tags = read_opt_text(row, 11)) node.tags = std::move(tags).value();
  ok = read_into(read_opt_text(row, 12), node.generated_tag, error) && read_into(read_double(row, 13), node.pos_x, error) &&
       read_into(read_double(row, 14), node.pos_y, error);
  if (!ok) return error;
  // A rotation that fails to read keeps the default; inserts always store 0 here.
  if (auto rotation = read_double(row, 15)) node.rotation = *rotation;
  ok = read_into(read_int(row, 16), node.created_at, error) && read_into(read_int(row, 17), node.updated_at, error);
  if (!ok) return error;
  return node;
}

}  // namespace

// Rows are collected first, and then every path is examined in one batch.
Result<std::vector<FileNode>> list_nodes(Connection& db, int64_t project_id) {
  auto stmt = db.prepare(kListSql);
  if (!stmt) return store_error("prepare list nodes", stmt.error());
  if (!stmt->bind(1, project_id)) return store_error("query nodes", stmt->error_message());
  auto nodes = collect_rows<FileNode>(*stmt, node_from_row, "collect nodes", "collect nodes",
                                      count_project_nodes(db, project_id));
  if (!nodes) return nodes;
  // These pointers into nodes stay valid because the vector is not resized until paths_examinable
  // has returned.
  std::vector<const std::string*> paths;
  paths.reserve(nodes->size());
  for (const FileNode& node : *nodes) paths.push_back(&node.file_path);
  const std::vector<bool> examinable = paths_examinable(paths);
  // missing is not a stored column; it is worked out on each list, and get_node never sets it.
  for (size_t i = 0; i < nodes->size(); ++i) (*nodes)[i].missing = !examinable[i];
  return nodes;
}

// fetch_one binds id to ?1 and answers an empty optional when no row matches.
Result<std::optional<FileNode>> get_node(Connection& db, int64_t id) {
  auto stmt = db.prepare(kGetSql);
  if (!stmt) return store_error("fetch node", stmt.error());
  return fetch_one<FileNode>(*stmt, id, node_from_row, "fetch node");
}

namespace {

// bookmark is always NULL and rotation always 0 at insert. Because those two are literals, ?9
// onward is shifted against the column list.
const char* const kInsertSql =
    "INSERT INTO nodes (project_id, display_name, file_name, file_path, file_type, file_size, modified_at, "
    "parent_folder, bookmark, notes, tags, generated_tag, pos_x, pos_y, rotation, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, NULL, ?9, ?10, ?11, ?12, ?13, 0, ?14, ?15)";

// The stored node is built from the values just bound rather than read back. That gives
// what get_node would read except for a text that is not valid UTF-8 (the read refuses
// it, or drops it for notes and tags); such a row is read back so the answer stays the same.
bool reads_back_as_bound(const NewNodePayload& payload, const std::string& display_name) {
  // display_name and path are checked directly; an optional text passes when it is absent.
  return is_valid_utf8(display_name) && is_valid_utf8(payload.path) && reads_back_unchanged(payload.notes) &&
         reads_back_unchanged(payload.tags) && reads_back_unchanged(payload.generated_tag);
}

}  // namespace

Result<std::vector<FileNode>> insert_nodes(Connection& db, int64_t project_id,
                                           const std::vector<NewNodePayload>& payloads) {
  // No known facts are passed, so every payload's path is read here.
  return insert_nodes(db, project_id, payloads, {});
}

// Works one payload at a time: facts, fallback, bind, step, then build or re-read. It returns at
// the first failure, and rows inserted before that failure are not removed here.
Result<std::vector<FileNode>> insert_nodes(Connection& db, int64_t project_id,
                                           const std::vector<NewNodePayload>& payloads,
                                           const std::vector<std::optional<FileStat>>& known_facts) {
  std::vector<FileNode> inserted;
  inserted.reserve(payloads.size());
  std::optional<Statement> insert;  // prepared at the first row, then reused for every row
  for (size_t i = 0; i < payloads.size(); ++i) {
    const NewNodePayload& payload = payloads[i];
    // For example, with 3 payloads and a known_facts of size 1, payload 0 uses its stat while
    // payloads 1 and 2 read their paths.
    const bool known = i < known_facts.size() && known_facts[i];
    auto derived = known ? file_meta_from_stat(payload.path, *known_facts[i]) : read_file_meta(payload.path);
    // A user's payload, which has no generated_tag, fails the whole call when its path cannot be
    // read; a generated one is stored with fallback_meta.
    if (!derived && !payload.generated_tag) return std::move(derived).take_error();
    FileMeta meta = derived ? std::move(derived).value() : fallback_meta(payload.path);

    // now is taken per row, so rows of one call can carry different timestamps.
    int64_t now = now_ms();
    // display_name may alias meta.file_name, so it must be copied into the node before
    // meta.file_name is moved out.
    const std::string& display_name = payload.display_name ? *payload.display_name : meta.file_name;
    // The statement is prepared lazily, so an empty payload list never prepares it.
    if (!insert) {
      auto prepared = db.prepare(kInsertSql);
      if (!prepared) return store_error("insert node", prepared.error());
      insert.emplace(std::move(prepared).value());
    }
    Statement& stmt = *insert;
    // Resetting lets a statement already stepped to DONE run again; on the first row the reset has
    // no effect.
    sqlite3_reset(stmt.raw());
    bool bound = stmt.bind(1, project_id) && stmt.bind(2, std::string_view(display_name)) &&
                 stmt.bind(3, std::string_view(meta.file_name)) && stmt.bind(4, std::string_view(payload.path)) &&
                 stmt.bind(5, std::string_view(meta.file_type)) && stmt.bind(6, meta.file_size) &&
                 stmt.bind(7, meta.modified_at) && stmt.bind(8, std::string_view(meta.parent_folder)) &&
                 stmt.bind(9, payload.notes) && stmt.bind(10, payload.tags) && stmt.bind(11, payload.generated_tag) &&
                 stmt.bind(12, payload.pos_x) && stmt.bind(13, payload.pos_y) && stmt.bind(14, now) &&
                 stmt.bind(15, now);
    // Any result other than DONE, a constraint refusal included, fails the call.
    if (!bound || stmt.step() != SQLITE_DONE) return store_error("insert node", stmt.error_message());
    // The rowid is read right after the step and before get_node runs another statement.
    const int64_t id = db.last_insert_rowid();

    if (!reads_back_as_bound(payload, display_name)) {
      auto node = get_node(db, id);
      if (!node) return std::move(node).take_error();
      // If the read finds no row, the payload is skipped, so the result can be shorter than
      // payloads and no longer index-aligned with it.
      if (node->has_value()) inserted.push_back(std::move(**node));
      continue;
    }
    FileNode& node = inserted.emplace_back();
    node.id = id;
    node.project_id = project_id;
    // This copy must come before meta.file_name is moved on the next line, since display_name may
    // refer to it.
    node.display_name = display_name;
    node.file_name = std::move(meta.file_name);
    node.file_path = payload.path;
    node.file_type = std::move(meta.file_type);
    node.file_size = meta.file_size;
    node.modified_at = meta.modified_at;
    node.parent_folder = std::move(meta.parent_folder);
    node.notes = payload.notes;
    node.tags = payload.tags;
    node.generated_tag = payload.generated_tag;
    // stored_real makes -0.0 come back as 0.0, matching what the REAL column reads back.
    node.pos_x = stored_real(payload.pos_x);
    node.pos_y = stored_real(payload.pos_y);
    node.created_at = now;
    node.updated_at = now;
  }
  return inserted;
}

Status update_node_position(Connection& db, int64_t id, double x, double y) {
  int64_t now = now_ms();
  auto stmt = db.prepare("UPDATE nodes SET pos_x = ?1, pos_y = ?2, updated_at = ?3 WHERE id = ?4");
  if (!stmt) return store_error("update node position", stmt.error());
  if (!stmt->bind(1, x) || !stmt->bind(2, y) || !stmt->bind(3, now) || !stmt->bind(4, id) ||
      stmt->step() != SQLITE_DONE) {
    return store_error("update node position", stmt->error_message());
  }
  // changes() counts the rows of this UPDATE, so 0 means no node has this id.
  if (db.changes() == 0) return fail("Node not found");
  return {};
}

namespace {

// Turns an absent row into "Node not found".
Result<FileNode> read_back(Connection& db, int64_t id) {
  auto node = get_node(db, id);
  if (!node) return std::move(node).take_error();
  if (!node->has_value()) return fail("Node not found");
  return std::move(**node);
}

}  // namespace

Result<FileNode> rename_node(Connection& db, int64_t id, const std::string& display_name) {
  int64_t now = now_ms();
  auto stmt = db.prepare("UPDATE nodes SET display_name = ?1, updated_at = ?2 WHERE id = ?3");
  if (!stmt) return store_error("rename node", stmt.error());
  if (!stmt->bind(1, std::string_view(display_name)) || !stmt->bind(2, now) || !stmt->bind(3, id) ||
      stmt->step() != SQLITE_DONE) {
    return store_error("rename node", stmt->error_message());
  }
  if (db.changes() == 0) return fail("Node not found");
  // The renamed row is read back, so the answer carries the stored values.
  return read_back(db, id);
}

// COALESCE keeps a column when its OptText is empty. For example, notes "x" with no tags updates
// notes only; neither column can be set to NULL here.
Result<FileNode> update_node_notes_tags(Connection& db, int64_t id, const OptText& notes, const OptText& tags) {
  int64_t now = now_ms();
  auto stmt = db.prepare(
      "UPDATE nodes SET notes = COALESCE(?1, notes), tags = COALESCE(?2, tags), updated_at = ?3 WHERE id = ?4");
  if (!stmt) return store_error("update node notes/tags", stmt.error());
  if (!stmt->bind(1, notes) || !stmt->bind(2, tags) || !stmt->bind(3, now) || !stmt->bind(4, id) ||
      stmt->step() != SQLITE_DONE) {
    return store_error("update node notes/tags", stmt->error_message());
  }
  if (db.changes() == 0) return fail("Node not found");
  return read_back(db, id);
}

Status delete_node(Connection& db, int64_t id) {
  auto stmt = db.prepare("DELETE FROM nodes WHERE id = ?1");
  if (!stmt) return store_error("delete node", stmt.error());
  // changes() is not checked, so deleting an id that does not exist still succeeds.
  if (!stmt->bind(1, id) || stmt->step() != SQLITE_DONE) return store_error("delete node", stmt->error_message());
  return {};
}

}  // namespace corvanta
