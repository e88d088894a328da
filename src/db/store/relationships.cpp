/*
 * Stores and reads the links between nodes of a project in SQLite. Reads map the 15 columns of
 * kRelationshipColumns through relationship_from_row, reading the anchor offsets leniently. An
 * insert binds a prepared statement and builds the answer from the bound values, re-reading only
 * when a text would not read back as bound. For many rows, prepare_relationship_insert is called
 * once and its statement is handed to each insert_relationship call. update_relationship changes
 * only the fields that are given and then reads the row back.
 */
#include "db/store/relationships.h"

#include "db/store/bound_values.h"
#include "db/files/clock.h"

namespace corvanta {

namespace {

constexpr const char* kRelationshipColumns =
    "id, project_id, source_id, target_id, type, bidirectional, control_x, control_y, start_dx, start_dy, "
    "end_dx, end_dy, generated_tag, created_at, updated_at";

// Oldest first, by created_at, so the links come back in insertion order.
const std::string kListSql = std::string("SELECT ") + kRelationshipColumns +
                             " FROM relationships WHERE project_id = ?1 ORDER BY created_at ASC";
const std::string kGetSql = std::string("SELECT ") + kRelationshipColumns + " FROM relationships WHERE id = ?1";

// Anchor offsets arrived with a later version; an unreadable one reads as 0.
double lenient_double(sqlite3_stmt* row, int column) {
  auto value = read_double(row, column);
  return value ? *value : 0.0;
}

// The && chains stop at the first read that fails, and read_into leaves that read's error in
// error.
Result<Relationship> relationship_from_row(sqlite3_stmt* row) {
  Relationship r;
  Error error;
  bool ok = read_into(read_int(row, 0), r.id, error) && read_into(read_int(row, 1), r.project_id, error) &&
            read_into(read_int(row, 2), r.source_id, error) && read_into(read_int(row, 3), r.target_id, error) &&
            read_into(read_text(row, 4), r.type, error) && read_into(read_bool(row, 5), r.bidirectional, error) &&
            read_into(read_double(row, 6), r.control_x, error) && read_into(read_double(row, 7), r.control_y, error);
  if (!ok) return error;
  // The start and end offsets never fail the row.
  r.start_dx = lenient_double(row, 8);
  r.start_dy = lenient_double(row, 9);
  r.end_dx = lenient_double(row, 10);
  r.end_dy = lenient_double(row, 11);
  ok = read_into(read_opt_text(row, 12), r.generated_tag, error) && read_into(read_int(row, 13), r.created_at, error) &&
       read_into(read_int(row, 14), r.updated_at, error);
  if (!ok) return error;
  return r;
}

}  // namespace

Result<std::vector<Relationship>> list_relationships(Connection& db, int64_t project_id) {
  auto stmt = db.prepare(kListSql);
  if (!stmt) return store_error("prepare list relationships", stmt.error());
  if (!stmt->bind(1, project_id)) return store_error("query relationships", stmt->error_message());
  // The same label is used for a query failure and for a row failure.
  return collect_rows<Relationship>(*stmt, relationship_from_row, "collect relationships", "collect relationships");
}

Result<std::optional<Relationship>> get_relationship(Connection& db, int64_t id) {
  auto stmt = db.prepare(kGetSql);
  if (!stmt) return store_error("fetch relationship", stmt.error());
  return fetch_one<Relationship>(*stmt, id, relationship_from_row, "fetch relationship");
}

namespace {

// All 14 values are bound, with no literals, so the parameter numbers follow the column list.
const char* const kInsertSql =
    "INSERT INTO relationships (project_id, source_id, target_id, type, bidirectional, control_x, control_y, "
    "start_dx, start_dy, end_dx, end_dy, generated_tag, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";

}  // namespace

// The statement belongs to db and must be used only with that connection.
Result<Statement> prepare_relationship_insert(Connection& db) {
  auto stmt = db.prepare(kInsertSql);
  if (!stmt) return store_error("insert relationship", stmt.error());
  return std::move(stmt).value();
}

// The answer is built from the bound values, which is what get_relationship reads back,
// unless a text would not read back as bound.
Result<Relationship> insert_relationship(Connection& db, Statement& insert, const NewRelationship& r) {
  int64_t now = now_ms();
  // The reset lets a statement reused from an earlier row be bound and stepped again.
  sqlite3_reset(insert.raw());
  bool bound = insert.bind(1, r.project_id) && insert.bind(2, r.source_id) && insert.bind(3, r.target_id) &&
               insert.bind(4, std::string_view(r.type)) && insert.bind(5, r.bidirectional) &&
               insert.bind(6, r.control_x) && insert.bind(7, r.control_y) && insert.bind(8, r.start_dx) &&
               insert.bind(9, r.start_dy) && insert.bind(10, r.end_dx) && insert.bind(11, r.end_dy) &&
               insert.bind(12, r.generated_tag) && insert.bind(13, now) && insert.bind(14, now);
  if (!bound || insert.step() != SQLITE_DONE) return store_error("insert relationship", insert.error_message());
  // The rowid is read right after the step and before any read-back runs.
  const int64_t id = db.last_insert_rowid();

  // When type is not valid UTF-8, or generated_tag would not read back unchanged, the row is read
  // back, and a missing row here is an error.
  if (!is_valid_utf8(r.type) || !reads_back_unchanged(r.generated_tag)) {
    auto stored = get_relationship(db, id);
    if (!stored) return std::move(stored).take_error();
    if (!stored->has_value()) return fail("Failed to fetch created relationship");
    return std::move(**stored);
  }
  // Otherwise the answer is built directly from r, with created_at and updated_at both set to now.
  Relationship stored;
  stored.id = id;
  stored.project_id = r.project_id;
  stored.source_id = r.source_id;
  stored.target_id = r.target_id;
  stored.type = r.type;
  stored.bidirectional = r.bidirectional;
  // stored_real turns each -0.0 into 0.0, as the REAL columns read back.
  stored.control_x = stored_real(r.control_x);
  stored.control_y = stored_real(r.control_y);
  stored.start_dx = stored_real(r.start_dx);
  stored.start_dy = stored_real(r.start_dy);
  stored.end_dx = stored_real(r.end_dx);
  stored.end_dy = stored_real(r.end_dy);
  stored.generated_tag = r.generated_tag;
  stored.created_at = now;
  stored.updated_at = now;
  return stored;
}

Result<Relationship> insert_relationship(Connection& db, const NewRelationship& r) {
  // Prepares a statement for this one insert.
  auto insert = prepare_relationship_insert(db);
  if (!insert) return std::move(insert).take_error();
  return insert_relationship(db, *insert, r);
}

// COALESCE keeps each column whose change is absent; generated_tag and the endpoints cannot be
// changed here.
Result<Relationship> update_relationship(Connection& db, int64_t id, const RelationshipChanges& c) {
  int64_t now = now_ms();
  auto stmt = db.prepare(
      "UPDATE relationships SET type = COALESCE(?1, type), bidirectional = COALESCE(?2, bidirectional), "
      "control_x = COALESCE(?3, control_x), control_y = COALESCE(?4, control_y), "
      "start_dx = COALESCE(?5, start_dx), start_dy = COALESCE(?6, start_dy), "
      "end_dx = COALESCE(?7, end_dx), end_dy = COALESCE(?8, end_dy), updated_at = ?9 WHERE id = ?10");
  if (!stmt) return store_error("update relationship", stmt.error());
  bool bound = stmt->bind(1, c.type) && stmt->bind(2, c.bidirectional) && stmt->bind(3, c.control_x) &&
               stmt->bind(4, c.control_y) && stmt->bind(5, c.start_dx) && stmt->bind(6, c.start_dy) &&
               stmt->bind(7, c.end_dx) && stmt->bind(8, c.end_dy) && stmt->bind(9, now) && stmt->bind(10, id);
  if (!bound || stmt->step() != SQLITE_DONE) return store_error("update relationship", stmt->error_message());
  // changes() is not checked; an unknown id shows up as an absent read and becomes "Relationship
  // not found".
  auto stored = get_relationship(db, id);
  if (!stored) return std::move(stored).take_error();
  if (!stored->has_value()) return fail("Relationship not found");
  return std::move(**stored);
}

Status delete_relationship(Connection& db, int64_t id) {
  auto stmt = db.prepare("DELETE FROM relationships WHERE id = ?1");
  if (!stmt) return store_error("delete relationship", stmt.error());
  // Deleting an id that does not exist still succeeds.
  if (!stmt->bind(1, id) || stmt->step() != SQLITE_DONE) {
    return store_error("delete relationship", stmt->error_message());
  }
  return {};
}

}  // namespace corvanta
