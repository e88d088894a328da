#include "db/sqlite/database.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "db/sqlite/schema.h"

namespace corvanta {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr const char* kDatabaseFileName = "corvanta.db";

std::optional<std::string> home_dir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home);
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    return std::string(entry->pw_dir);
  }
  return std::nullopt;
}

// ALTER TABLE ... ADD COLUMN on an existing column fails with the generic code 1;
// that one failure means "already migrated", every other one is real.
Status add_column(Connection& db, const char* sql, const std::string& failure_prefix) {
  char* message = nullptr;
  if (db.note_result(sqlite3_exec(db.raw(), sql, nullptr, nullptr, &message)) == SQLITE_OK) return {};
  int code = sqlite3_extended_errcode(db.raw());
  std::string text = message ? message : sqlite3_errmsg(db.raw());
  sqlite3_free(message);
  if (code == SQLITE_ERROR) return {};
  return fail(failure_prefix + text);
}

// Switching a new file to write-ahead logging takes its write lock from inside a read,
// where SQLite answers "database is locked" at once instead of calling the busy handler
// (another process may be making the same switch). So the switch is tried again until
// the busy timeout has passed, as any other statement would wait.
Status configure(Connection& db) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  while (true) {
    // With a log size limit set, the last close empties the log it has folded into the
    // file, so the next open has no stale log to read back; the limit itself is far above
    // what a command writes between two checkpoints.
    auto configured =
        db.exec("PRAGMA journal_mode=WAL;PRAGMA foreign_keys=ON;PRAGMA journal_size_limit=67108864;");
    if (configured || (sqlite3_extended_errcode(db.raw()) & 0xFF) != SQLITE_BUSY ||
        std::chrono::steady_clock::now() >= deadline) {
      return configured;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Creates a table when the probe finds none. The creation tolerates a table that another
// connection created since the probe.
Status ensure_table(Connection& db, const char* name, const char* create_sql, const char* check_context,
                    const char* create_context) {
  std::string probe = std::string("SELECT 1 FROM sqlite_master WHERE type='table' AND name='") + name + "' LIMIT 1;";
  sqlite3_stmt* stmt = nullptr;
  if (db.note_result(sqlite3_prepare_v2(db.raw(), probe.c_str(), -1, &stmt, nullptr)) != SQLITE_OK) {
    return store_error(check_context, db.raw());
  }
  int rc = db.note_result(sqlite3_step(stmt));
  sqlite3_finalize(stmt);
  if (rc == SQLITE_ROW) return {};
  if (rc != SQLITE_DONE) return store_error(check_context, db.raw());
  if (auto created = db.exec(create_sql); !created) return store_error(create_context, created.error());
  return {};
}

Status migrate(Connection& db) {
  if (auto s = add_column(db, "ALTER TABLE projects ADD COLUMN grid_visible INTEGER NOT NULL DEFAULT 1",
                          "Failed to add grid column: ");
      !s)
    return s;
  if (auto s = ensure_table(db, "nodes", schema::create_nodes_table(/*if_not_exists=*/true).c_str(), "check nodes table",
                            "initialize nodes table");
      !s)
    return s;
  if (auto s = ensure_table(db, "relationships", schema::kCreateRelationshipsTable, "check relationships table",
                            "initialize relationships table");
      !s)
    return s;
  for (const char* column : {"start_dx", "start_dy", "end_dx", "end_dy"}) {
    std::string sql = std::string("ALTER TABLE relationships ADD COLUMN ") + column + " REAL NOT NULL DEFAULT 0";
    if (auto s = add_column(db, sql.c_str(), std::string("Failed to add ") + column + " column: "); !s) return s;
  }
  if (auto s = add_column(db, "ALTER TABLE nodes ADD COLUMN rotation REAL NOT NULL DEFAULT 0",
                          "Failed to add rotation column: ");
      !s)
    return s;
  if (auto s = add_column(db, "ALTER TABLE nodes ADD COLUMN generated_tag TEXT",
                          "Failed to add generated_tag to nodes: ");
      !s)
    return s;
  if (auto s = add_column(db, "ALTER TABLE relationships ADD COLUMN generated_tag TEXT",
                          "Failed to add generated_tag to relationships: ");
      !s)
    return s;
  for (const char* column : {"notes", "tags"}) {
    std::string sql = std::string("ALTER TABLE nodes ADD COLUMN ") + column + " TEXT";
    if (auto s = add_column(db, sql.c_str(), std::string("Failed to add ") + column + " to nodes: "); !s) return s;
  }
  return add_column(db, "ALTER TABLE projects ADD COLUMN notes TEXT", "Failed to add notes to projects: ");
}

}  // namespace

std::optional<std::string> resolve_data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    auto home = home_dir();
    if (!home) return std::nullopt;
    base = *home + "/.local/share";
  }
  return base + "/corvanta";
}

namespace {

// Creates the folder (and parents) with mode 0700; the OS message on failure.
Status create_data_dir(const std::string& dir) {
  // mkdir -p; the last component is private, the parents get the usual mode.
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    std::string prefix = slash == std::string::npos ? dir : dir.substr(0, slash);
    bool last = slash == std::string::npos;
    if (!prefix.empty() && mkdir(prefix.c_str(), last ? 0700 : 0755) != 0 && errno != EEXIST) {
      return fail("Failed to create data directory: " + std::string(std::strerror(errno)));
    }
    if (last) break;
  }
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0) return fail("Failed to create data directory: " + std::string(std::strerror(errno)));
  if (!S_ISDIR(info.st_mode)) return fail("Failed to create data directory: " + std::string(std::strerror(EEXIST)));
  return {};
}

}  // namespace

namespace {

// The open sequence after the file is open; each failure is its step's text.
Status prepare_connection(Connection& db) {
  sqlite3* raw = db.raw();
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Keeps the write-ahead log and its index when the last connection closes. Each
  // command's connection is usually the only one, and without this its close would
  // delete both files and the next command would create them again.
  int persist_log = 1;
  sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &persist_log);

  if (auto s = configure(db); !s) return store_error("configure database", s.error());
  const std::string schema_batch =
      std::string(schema::kCreateProjectsAndPreferences) + schema::create_nodes_table(/*if_not_exists=*/true);
  if (auto s = db.exec(schema_batch.c_str()); !s) return store_error("initialize schema", s.error());
  if (auto s = migrate(db); !s) return s;
  if (auto s = db.exec(schema::kCreateIndexes); !s) return store_error("create indexes", s.error());
  return {};
}

}  // namespace

Result<Connection> open_database_file(const std::string& file_path) {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file_path.c_str(), &raw, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    sqlite3_close_v2(raw);
    Error error = store_error("open database", message);
    if (is_damage_code(rc)) note_damaged_file(file_path, error.message);
    return error;
  }
  Connection db(raw, file_path);
  if (auto prepared = prepare_connection(db); !prepared) return fail(db.noted_failure(prepared.error()));
  return db;
}

std::optional<std::string> database_file_path() {
  auto dir = resolve_data_dir();
  if (!dir) return std::nullopt;
  return *dir + "/" + kDatabaseFileName;
}

Result<Connection> connect() {
  auto dir = resolve_data_dir();
  if (!dir) return fail("Unable to resolve data directory");
  if (auto s = create_data_dir(*dir); !s) return std::move(s).take_error();
  return open_database_file(*dir + "/" + kDatabaseFileName);
}

}  // namespace corvanta
