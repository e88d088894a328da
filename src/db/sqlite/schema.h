#pragma once
// The table definitions, for database.cpp (and the benchmarks that build a file by
// hand). Columns that migrations add stay in the CREATE statements too, so a fresh file
// has every column from the start. Text only; nothing here runs a statement.

#include <string>

namespace corvanta::schema {

inline constexpr const char* kCreateProjectsAndPreferences = R"SQL(
CREATE TABLE IF NOT EXISTS projects (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  description TEXT,
  notes TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  zoom REAL NOT NULL DEFAULT 0.7,
  pan_x REAL NOT NULL DEFAULT 0,
  pan_y REAL NOT NULL DEFAULT 0,
  grid_visible INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS preferences (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)SQL";

// Used both by the schema batch (IF NOT EXISTS) and by the probe that finds the table absent.
inline constexpr const char* kNodesColumns = R"SQL(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  project_id INTEGER NOT NULL,
  display_name TEXT,
  file_name TEXT NOT NULL,
  file_path TEXT NOT NULL,
  file_type TEXT,
  file_size INTEGER,
  modified_at INTEGER,
  parent_folder TEXT,
  bookmark BLOB,
  notes TEXT,
  tags TEXT,
  generated_tag TEXT,
  pos_x REAL NOT NULL DEFAULT 0,
  pos_y REAL NOT NULL DEFAULT 0,
  rotation REAL NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE
)SQL";

inline std::string create_nodes_table(bool if_not_exists) {
  return std::string(if_not_exists ? "CREATE TABLE IF NOT EXISTS nodes (" : "CREATE TABLE nodes (") + kNodesColumns +
         ");";
}

// Run only after the probe finds no table; IF NOT EXISTS covers one created meanwhile.
inline constexpr const char* kCreateRelationshipsTable = R"SQL(
CREATE TABLE IF NOT EXISTS relationships (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  project_id INTEGER NOT NULL,
  source_id INTEGER NOT NULL,
  target_id INTEGER NOT NULL,
  type TEXT NOT NULL,
  bidirectional INTEGER NOT NULL DEFAULT 0,
  control_x REAL NOT NULL DEFAULT 0,
  control_y REAL NOT NULL DEFAULT 0,
  start_dx REAL NOT NULL DEFAULT 0,
  start_dy REAL NOT NULL DEFAULT 0,
  end_dx REAL NOT NULL DEFAULT 0,
  end_dy REAL NOT NULL DEFAULT 0,
  generated_tag TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE,
  FOREIGN KEY(source_id) REFERENCES nodes(id) ON DELETE CASCADE,
  FOREIGN KEY(target_id) REFERENCES nodes(id) ON DELETE CASCADE
);
)SQL";

// Lookups that the cascades, the clears and the per-project lists rely on.
inline constexpr const char* kCreateIndexes = R"SQL(
CREATE INDEX IF NOT EXISTS idx_nodes_project ON nodes(project_id, updated_at);
CREATE INDEX IF NOT EXISTS idx_relationships_project ON relationships(project_id);
CREATE INDEX IF NOT EXISTS idx_relationships_source ON relationships(source_id);
CREATE INDEX IF NOT EXISTS idx_relationships_target ON relationships(target_id);
)SQL";

}  // namespace corvanta::schema
