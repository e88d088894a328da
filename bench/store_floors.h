/*
 * Builds the floors the benchmarks time against. open_view_database makes a database file with the
 * schema, one project row and one folder node, and hands back the handle and both ids in a
 * ViewDatabase. walk_and_insert then reads a folder into WalkedEntry records and stores them below
 * that folder node, and clear_view_rows removes them so every round starts from the same rows.
 * open_query_close works on its own, replaying a trivial command's steps on an existing file with
 * no shared state. Every failure goes through die_sql and ends the process, so no function returns
 * an error, and closing the ViewDatabase handle is left to the caller.
 */
#pragma once
// The cost floors the store is measured against: the same file-system and database work
// done by hand with raw calls, with nothing of the product in the timed part. A floor
// must never do less than the product is asked to do (one lstat per entry, the same rows,
// the same schema and pragmas), or the ratio flatters the product.

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/sqlite/schema.h"

namespace floors {

[[noreturn]] inline void die_sql(sqlite3* db, const char* what) {
  // The handle can be null when the open itself failed, and then only "?" is printed.
  std::fprintf(stderr, "floor: %s: %s\n", what, db ? sqlite3_errmsg(db) : "?");
  std::exit(1);
}

struct WalkedEntry {
  std::string path;
  std::string name;
  std::string parent_name;
  // Kept from the walk so the insert reads type, size and modification time without a second
  // system call.
  struct stat info;
};

// Pre-order walk, one lstat per entry, dot names and links left out.
inline void walk(const std::string& folder, const std::string& folder_name, std::vector<WalkedEntry>& out) {
  // An unreadable folder adds no entries and does not end the run.
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* item = readdir(dir)) {
    // Any name starting with a dot is skipped, hidden files included, not only the two navigation
    // entries.
    if (item->d_name[0] == '.') continue;
    WalkedEntry entry;
    entry.name = item->d_name;
    entry.path = folder + "/" + entry.name;
    entry.parent_name = folder_name;
    // lstat rather than stat, so a link is dropped and never followed into another tree; an entry
    // whose lstat fails is dropped too.
    if (lstat(entry.path.c_str(), &entry.info) != 0 || S_ISLNK(entry.info.st_mode)) continue;
    const bool is_folder = S_ISDIR(entry.info.st_mode);
    out.push_back(std::move(entry));
    // The entry was moved, so the recursion reads it back from the vector; a folder lands before
    // its contents, which gives pre-order.
    if (is_folder) walk(out.back().path, out.back().name, out);
  }
  closedir(dir);
}

// A database file with the product's schema, indexes and pragmas, one project and one
// folder node to hang the rows from.
struct ViewDatabase {
  sqlite3* db = nullptr;
  int64_t project_id = 0;
  int64_t folder_id = 0;
};

inline void exec(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) die_sql(db, sql.substr(0, 60).c_str());
}

inline ViewDatabase open_view_database(const std::string& file, const std::string& folder) {
  ViewDatabase v;
  if (sqlite3_open_v2(file.c_str(), &v.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    die_sql(v.db, "open");
  }
  // A locked file makes calls wait up to 5000 ms before failing.
  sqlite3_busy_timeout(v.db, 5000);
  exec(v.db, "PRAGMA journal_mode=WAL;PRAGMA foreign_keys=ON;");
  exec(v.db, std::string(corvanta::schema::kCreateProjectsAndPreferences) +
                 corvanta::schema::create_nodes_table(true) + corvanta::schema::kCreateRelationshipsTable +
                 corvanta::schema::kCreateIndexes);
  exec(v.db, "INSERT INTO projects (name, created_at, updated_at) VALUES ('floor', 1, 1)");
  v.project_id = sqlite3_last_insert_rowid(v.db);
  exec(v.db,
       "INSERT INTO nodes (project_id, display_name, file_name, file_path, file_type, file_size, modified_at, "
       "parent_folder, pos_x, pos_y, created_at, updated_at) VALUES (" +
           std::to_string(v.project_id) + ", 'f', 'f', '" + folder + "', 'FOLDER', 0, 0, '', 0, 0, 1, 1)");
  // Kept so the first relationship starts from this node and clear_view_rows spares it.
  v.folder_id = sqlite3_last_insert_rowid(v.db);
  return v;
}

inline void clear_view_rows(const ViewDatabase& v) {
  // Leaves only the project and the folder node, the state open_view_database produced.
  exec(v.db, "DELETE FROM relationships; DELETE FROM nodes WHERE id <> " + std::to_string(v.folder_id));
}

inline std::string upper_extension(const std::string& name) {
  // "a.tar.gz" gives "GZ", while ".bashrc" (dot at 0) and "README" give an empty type; only ASCII
  // lowercase letters are raised.
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return extension;
}

inline void bind_text(sqlite3_stmt* stmt, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because temporaries such as
  // upper_extension's result die before the step.
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Walks `folder` and stores one node per entry and one relationship to each, in one
// transaction with statements prepared once. Answers the number of entries stored.
inline size_t walk_and_insert(const ViewDatabase& v, const std::string& folder, const std::string& tag) {
  std::vector<WalkedEntry> entries;
  // The root's parent name is the text after the last slash, so "/tmp/x/views" gives "views"; with
  // no slash, npos + 1 wraps to 0 and the whole string is used.
  walk(folder, folder.substr(folder.rfind('/') + 1), entries);

  // IMMEDIATE takes the write lock before the first insert, so every row is written in this one
  // transaction.
  exec(v.db, "BEGIN IMMEDIATE");
  sqlite3_stmt* node = nullptr;
  sqlite3_stmt* link = nullptr;
  if (sqlite3_prepare_v2(v.db,
                         "INSERT INTO nodes (project_id, display_name, file_name, file_path, file_type, file_size, "
                         "modified_at, parent_folder, bookmark, notes, tags, generated_tag, pos_x, pos_y, rotation, "
                         "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, NULL, ?9, ?10, ?11, ?12, "
                         "?13, 0, ?14, ?15)",
                         -1, &node, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(v.db,
                         "INSERT INTO relationships (project_id, source_id, target_id, type, bidirectional, "
                         "control_x, control_y, start_dx, start_dy, end_dx, end_dy, generated_tag, created_at, "
                         "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
                         -1, &link, nullptr) != SQLITE_OK) {
    die_sql(v.db, "prepare");
  }
  // The relationships form a chain: folder node to the first entry, and each entry to the next,
  // whatever its parent.
  int64_t previous = v.folder_id;
  for (size_t i = 0; i < entries.size(); ++i) {
    const WalkedEntry& entry = entries[i];
    const bool is_folder = S_ISDIR(entry.info.st_mode);
    // Milliseconds from the timestamp: 12 s and 345,678,901 ns give 12345.
    const int64_t modified = entry.info.st_mtim.tv_sec * 1000 + entry.info.st_mtim.tv_nsec / 1000000;
    // Fixed times counting up by index from 1000, so no clock call enters the timed part.
    const int64_t now = 1000 + static_cast<int64_t>(i);
    sqlite3_bind_int64(node, 1, v.project_id);
    bind_text(node, 2, entry.name);
    bind_text(node, 3, entry.name);
    bind_text(node, 4, entry.path);
    bind_text(node, 5, is_folder ? std::string("FOLDER") : upper_extension(entry.name));
    sqlite3_bind_int64(node, 6, is_folder ? 0 : entry.info.st_size);
    sqlite3_bind_int64(node, 7, modified);
    bind_text(node, 8, entry.parent_name);
    sqlite3_bind_null(node, 9);
    sqlite3_bind_null(node, 10);
    bind_text(node, 11, tag);
    // Entries are spaced 240 apart on x, the first at 240 and the tenth at 2400.
    sqlite3_bind_double(node, 12, 240.0 * static_cast<double>(i + 1));
    sqlite3_bind_double(node, 13, 0.0);
    sqlite3_bind_int64(node, 14, now);
    sqlite3_bind_int64(node, 15, now);
    if (sqlite3_step(node) != SQLITE_DONE) die_sql(v.db, "insert node");
    // Reset lets the prepared statement be stepped again; every parameter is bound anew on the
    // next pass.
    sqlite3_reset(node);
    const int64_t id = sqlite3_last_insert_rowid(v.db);

    sqlite3_bind_int64(link, 1, v.project_id);
    sqlite3_bind_int64(link, 2, previous);
    sqlite3_bind_int64(link, 3, id);
    bind_text(link, 4, "");
    sqlite3_bind_int64(link, 5, 0);
    for (int column = 6; column <= 11; ++column) sqlite3_bind_double(link, column, 0.0);
    bind_text(link, 12, tag);
    sqlite3_bind_int64(link, 13, now);
    sqlite3_bind_int64(link, 14, now);
    if (sqlite3_step(link) != SQLITE_DONE) die_sql(v.db, "insert relationship");
    sqlite3_reset(link);
    previous = id;
  }
  sqlite3_finalize(node);
  sqlite3_finalize(link);
  exec(v.db, "COMMIT");
  // Equals the rows inserted, because every entry either is stored or ends the process.
  return entries.size();
}

// The steps of one trivial command by hand: open with the pragmas, the schema batch, the
// eleven migration statements and two probes, the indexes, one query, close.
inline void open_query_close(const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    die_sql(db, "open");
  }
  // Extended codes let migrate tell a plain SQLITE_ERROR from other failures.
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  exec(db, "PRAGMA journal_mode=WAL;PRAGMA foreign_keys=ON;");
  exec(db, std::string(corvanta::schema::kCreateProjectsAndPreferences) + corvanta::schema::create_nodes_table(true));
  auto migrate = [db](const char* sql) {
    // Adding a column that already exists fails with plain SQLITE_ERROR, so that result counts as
    // done and repeat opens of one file pass; any other code ends the process.
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK && sqlite3_extended_errcode(db) != SQLITE_ERROR) {
      die_sql(db, sql);
    }
  };
  auto probe = [db](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // Each probe must return a row, so both tables have to exist.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK || sqlite3_step(stmt) != SQLITE_ROW) {
      die_sql(db, "probe");
    }
    sqlite3_finalize(stmt);
  };
  migrate("ALTER TABLE projects ADD COLUMN grid_visible INTEGER NOT NULL DEFAULT 1");
  probe("SELECT 1 FROM sqlite_master WHERE type='table' AND name='nodes' LIMIT 1;");
  probe("SELECT 1 FROM sqlite_master WHERE type='table' AND name='relationships' LIMIT 1;");
  migrate("ALTER TABLE relationships ADD COLUMN start_dx REAL NOT NULL DEFAULT 0");
  migrate("ALTER TABLE relationships ADD COLUMN start_dy REAL NOT NULL DEFAULT 0");
  migrate("ALTER TABLE relationships ADD COLUMN end_dx REAL NOT NULL DEFAULT 0");
  migrate("ALTER TABLE relationships ADD COLUMN end_dy REAL NOT NULL DEFAULT 0");
  migrate("ALTER TABLE nodes ADD COLUMN rotation REAL NOT NULL DEFAULT 0");
  migrate("ALTER TABLE nodes ADD COLUMN generated_tag TEXT");
  migrate("ALTER TABLE relationships ADD COLUMN generated_tag TEXT");
  migrate("ALTER TABLE nodes ADD COLUMN notes TEXT");
  migrate("ALTER TABLE nodes ADD COLUMN tags TEXT");
  migrate("ALTER TABLE projects ADD COLUMN notes TEXT");
  exec(db, corvanta::schema::kCreateIndexes);
  sqlite3_stmt* query = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &query, nullptr) != SQLITE_OK) {
    die_sql(db, "prepare query");
  }
  sqlite3_bind_text(query, 1, "theme", -1, SQLITE_STATIC);
  // No row ends the process, so the "theme" preference must be stored before this runs.
  if (sqlite3_step(query) != SQLITE_ROW) die_sql(db, "query");
  sqlite3_finalize(query);
  sqlite3_close_v2(db);
}

}  // namespace floors
