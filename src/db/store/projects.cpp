/*
 * Stores projects with their saved viewport in SQLite. Reads go through project_from_row, which
 * maps the ten columns of kProjectColumns by position. Inserts and updates stamp now_ms, then read
 * the row back through get_project, so the caller gets the stored form. Updates report "Project
 * not found" when no row changed.
 */
#include "db/store/projects.h"

#include "db/files/clock.h"

namespace corvanta {

namespace {

// project_from_row reads these columns by index, so their order must match it.
constexpr const char* kProjectColumns =
    "id, name, description, notes, created_at, updated_at, zoom, pan_x, pan_y, grid_visible";

// Newest first, so updating a project or its viewport moves it to the top.
const std::string kListSql = std::string("SELECT ") + kProjectColumns + " FROM projects ORDER BY updated_at DESC";
const std::string kGetSql = std::string("SELECT ") + kProjectColumns + " FROM projects WHERE id = ?1";

// Maps a row of the ten project columns (id, name, description, notes, created_at,
// updated_at, zoom, pan_x, pan_y, grid_visible).
Result<Project> project_from_row(sqlite3_stmt* row) {
  Project project;
  // An unreadable grid flag shows the grid rather than failing the whole project.
  auto grid = read_int(row, 9);
  // The grid flag is read first and kept even if a later read fails. Any value other than 0 shows
  // the grid, and so does a failed read.
  project.grid_visible = !grid.ok() || *grid != 0;

  // Any of the remaining reads that fails makes the whole row fail with that read's error.
  auto id = read_int(row, 0);
  if (!id) return std::move(id).take_error();
  auto name = read_text(row, 1);
  if (!name) return std::move(name).take_error();
  auto description = read_opt_text(row, 2);
  if (!description) return std::move(description).take_error();
  auto notes = read_opt_text(row, 3);
  if (!notes) return std::move(notes).take_error();
  auto created = read_int(row, 4);
  if (!created) return std::move(created).take_error();
  auto updated = read_int(row, 5);
  if (!updated) return std::move(updated).take_error();
  auto zoom = read_double(row, 6);
  if (!zoom) return std::move(zoom).take_error();
  auto pan_x = read_double(row, 7);
  if (!pan_x) return std::move(pan_x).take_error();
  auto pan_y = read_double(row, 8);
  if (!pan_y) return std::move(pan_y).take_error();

  project.id = *id;
  project.name = std::move(name).value();
  project.description = std::move(description).value();
  project.notes = std::move(notes).value();
  project.created_at = *created;
  project.updated_at = *updated;
  project.zoom = *zoom;
  project.pan = {*pan_x, *pan_y};
  return project;
}

}  // namespace

Result<std::vector<Project>> list_projects(Connection& db) {
  auto stmt = db.prepare(kListSql);
  if (!stmt) return store_error("prepare list query", stmt.error());
  // No size hint is given, so the list grows as rows arrive.
  return collect_rows<Project>(*stmt, project_from_row, "query projects", "collect projects");
}

Result<std::optional<Project>> get_project(Connection& db, int64_t id) {
  auto stmt = db.prepare(kGetSql);
  if (!stmt) return store_error("fetch project", stmt.error());
  // An absent id comes back as an empty optional, not as an error.
  return fetch_one<Project>(*stmt, id, project_from_row, "fetch project");
}

Result<Project> insert_project(Connection& db, const std::string& name, const OptText& description) {
  int64_t now = now_ms();
  // New projects start at zoom 0.7, pan (0, 0), grid shown and NULL notes, with created_at equal
  // to updated_at.
  auto stmt = db.prepare(
      "INSERT INTO projects (name, description, notes, created_at, updated_at, zoom, pan_x, pan_y, grid_visible) "
      "VALUES (?1, ?2, NULL, ?3, ?4, 0.7, 0.0, 0.0, 1)");
  if (!stmt) return store_error("insert project", stmt.error());
  if (!stmt->bind(1, std::string_view(name)) || !stmt->bind(2, description) || !stmt->bind(3, now) ||
      !stmt->bind(4, now) || stmt->step() != SQLITE_DONE) {
    return store_error("insert project", stmt->error_message());
  }
  // The row is read back by its rowid, so the answer holds what was stored, including these
  // defaults.
  auto project = get_project(db, db.last_insert_rowid());
  if (!project) return std::move(project).take_error();
  if (!project->has_value()) return fail("Failed to fetch created project");
  return std::move(**project);
}

Result<Project> update_project(Connection& db, int64_t id, const std::string& name, const OptText& description,
                               const OptText& notes) {
  int64_t now = now_ms();
  // description and notes are bound as given, so an empty OptText sets the column to NULL;
  // COALESCE is not used here.
  auto stmt = db.prepare("UPDATE projects SET name = ?1, description = ?2, notes = ?3, updated_at = ?4 WHERE id = ?5");
  if (!stmt) return store_error("update project", stmt.error());
  if (!stmt->bind(1, std::string_view(name)) || !stmt->bind(2, description) || !stmt->bind(3, notes) ||
      !stmt->bind(4, now) || !stmt->bind(5, id) || stmt->step() != SQLITE_DONE) {
    return store_error("update project", stmt->error_message());
  }
  // 0 changed rows means no project has this id.
  if (db.changes() == 0) return fail("Project not found");
  auto project = get_project(db, id);
  if (!project) return std::move(project).take_error();
  if (!project->has_value()) return fail("Project not found");
  return std::move(**project);
}

Status delete_project(Connection& db, int64_t id) {
  auto stmt = db.prepare("DELETE FROM projects WHERE id = ?1");
  if (!stmt) return store_error("delete project", stmt.error());
  // changes() is not checked, so deleting an unknown id still succeeds.
  if (!stmt->bind(1, id) || stmt->step() != SQLITE_DONE) return store_error("delete project", stmt->error_message());
  return {};
}

// Also refreshes updated_at, which reorders list_projects; grid_visible is bound from a bool.
Status update_viewport(Connection& db, int64_t id, double zoom, double pan_x, double pan_y, bool grid_visible) {
  int64_t now = now_ms();
  auto stmt = db.prepare(
      "UPDATE projects SET zoom = ?1, pan_x = ?2, pan_y = ?3, grid_visible = ?4, updated_at = ?5 WHERE id = ?6");
  if (!stmt) return store_error("update viewport", stmt.error());
  if (!stmt->bind(1, zoom) || !stmt->bind(2, pan_x) || !stmt->bind(3, pan_y) || !stmt->bind(4, grid_visible) ||
      !stmt->bind(5, now) || !stmt->bind(6, id) || stmt->step() != SQLITE_DONE) {
    return store_error("update viewport", stmt->error_message());
  }
  // An unknown id is reported as an error, not ignored.
  if (db.changes() == 0) return fail("Project not found");
  return {};
}

}  // namespace corvanta
