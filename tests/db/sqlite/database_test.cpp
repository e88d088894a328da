/*
 * Tests opening the application database: where its folder goes, what the first open creates, that
 * later opens change nothing, how older files are brought up to date, and how failures are
 * reported. Each test runs under a testing::DataHome, and columns_of and scalar read the schema
 * and single values back through the Connection under test. Migration tests first write an old
 * layout with raw sqlite3_open, then let connect upgrade it. The last test forks many processes
 * that open a brand-new data folder at the same moment and counts any that fail.
 */
#include "db/sqlite/database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "support/test_support.h"

namespace corvanta {
namespace {

std::set<std::string> columns_of(Connection& db, const std::string& table) {
  std::set<std::string> names;
  auto stmt = db.prepare("SELECT name FROM pragma_table_info('" + table + "')");
  while (stmt->step() == SQLITE_ROW) names.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt->raw(), 0)));
  return names;
}

std::string scalar(Connection& db, const std::string& sql) {
  auto stmt = db.prepare(sql);
  if (!stmt || stmt->step() != SQLITE_ROW) return "<none>";
  const auto* text = sqlite3_column_text(stmt->raw(), 0);
  return text ? reinterpret_cast<const char*>(text) : "NULL";
}

// Full column sets of the current schema; both the first-start test and the migration tests
// compare against these.
const std::set<std::string> kProjectColumns = {"id",         "name", "description", "notes", "created_at",
                                               "updated_at", "zoom", "pan_x",       "pan_y", "grid_visible"};
const std::set<std::string> kNodeColumnSet = {
    "id",          "project_id",    "display_name", "file_name", "file_path", "file_type",
    "file_size",   "modified_at",   "parent_folder", "bookmark", "notes",     "tags",
    "generated_tag", "pos_x",       "pos_y",         "rotation", "created_at", "updated_at"};
const std::set<std::string> kRelationshipColumnSet = {
    "id",       "project_id", "source_id", "target_id", "type",          "bidirectional", "control_x", "control_y",
    "start_dx", "start_dy",   "end_dx",    "end_dy",    "generated_tag", "created_at",    "updated_at"};

TEST(Database, FirstStartCreatesPrivateFolderAndFullSchema) {
  testing::DataHome home;
  auto db = connect();
  ASSERT_TRUE(db) << db.error();
  struct stat info {};
  ASSERT_EQ(stat((home.dir() / "corvanta").c_str(), &info), 0);
  // Only the permission bits are compared: 0700 means the owner alone may read, write and enter
  // the folder.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(columns_of(*db, "projects"), kProjectColumns);
  EXPECT_EQ(columns_of(*db, "nodes"), kNodeColumnSet);
  EXPECT_EQ(columns_of(*db, "relationships"), kRelationshipColumnSet);
  EXPECT_EQ(columns_of(*db, "preferences"), (std::set<std::string>{"key", "value"}));
  // scalar returns text, so WAL mode reads back as "wal" and enabled foreign keys as "1".
  EXPECT_EQ(scalar(*db, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(scalar(*db, "PRAGMA foreign_keys"), "1");
  // Counts indexes whose names start with idx; the automatic indexes SQLite makes for keys are
  // named sqlite_autoindex_ and do not match.
  EXPECT_EQ(scalar(*db, "SELECT count(*) FROM sqlite_master WHERE type='index' AND name LIKE 'idx_%'"), "4");
}

TEST(Database, SecondOpenChangesNothing) {
  testing::DataHome home;
  {
    // The first open creates the schema and a row is added, so the later opens run on a file that
    // already holds data.
    auto db = connect();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("INSERT INTO projects (name, created_at, updated_at) VALUES ('p', 1, 1)"));
  }
  // The schema text is captured after an open of an existing file and compared with the text after
  // one more open; any ALTER or rebuild on reopening would change it.
  std::string before;
  {
    auto db = connect();
    ASSERT_TRUE(db);
    before = scalar(*db, "SELECT group_concat(sql, ';') FROM sqlite_master");
  }
  auto db = connect();
  ASSERT_TRUE(db) << db.error();
  EXPECT_EQ(scalar(*db, "SELECT group_concat(sql, ';') FROM sqlite_master"), before);
  // The row written under the first open is still there.
  EXPECT_EQ(scalar(*db, "SELECT count(*) FROM projects"), "1");
}

TEST(Database, DataHomeMustBeAbsolute) {
  testing::TempDir home;
  std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  // A relative XDG_DATA_HOME is ignored, and the folder falls back to .local/share/corvanta under
  // HOME.
  setenv("XDG_DATA_HOME", "relative/place", 1);
  setenv("HOME", home.path().c_str(), 1);
  EXPECT_EQ(resolve_data_dir(), home.path() + "/.local/share/corvanta");
  // Both variables are put back so later tests in the process see the original environment.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", saved_home.c_str(), 1);
}

TEST(Database, UncreatableFolderFailsBeforeOpening) {
  testing::DataHome home;
  // A plain file stands where the data folder must go, so creating the folder fails and connect
  // reports that before any database is opened.
  testing::write_file(home.dir() / "corvanta", "in the way");
  auto db = connect();
  ASSERT_FALSE(db);
  // rfind from position 0 can only match at the start, so this checks that the message begins with
  // the prefix.
  EXPECT_EQ(db.error().rfind("Failed to create data directory: ", 0), 0u) << db.error();
}

// Old files, each missing what a later version added; connect brings every one up to date.
struct OldSchema {
  // Label shown by SCOPED_TRACE.
  const char* name;
  // Statements that build the old file.
  const char* sql;
  // Query whose single text result shows the values the migration filled in.
  const char* check_sql;
  // Text that check_sql must give after connect.
  const char* expected;
};

TEST(Database, MigratesOldFiles) {
  // Expected texts follow from the defaults of added columns: new anchors and rotation read 0.0
  // each, because a REAL zero becomes the text 0.0 when joined with ||, and added text columns
  // stay NULL.
  const OldSchema cases[] = {
      {"projects without grid and notes",
       "CREATE TABLE projects (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, description TEXT, "
       "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, zoom REAL NOT NULL DEFAULT 0.7, "
       "pan_x REAL NOT NULL DEFAULT 0, pan_y REAL NOT NULL DEFAULT 0);"
       "INSERT INTO projects (name, created_at, updated_at) VALUES ('old', 5, 5);",
       "SELECT grid_visible || '|' || coalesce(notes, 'NULL') FROM projects", "1|NULL"},
      {"no relationships table",
       "CREATE TABLE projects (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, description TEXT, "
       "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, zoom REAL NOT NULL DEFAULT 0.7, "
       "pan_x REAL NOT NULL DEFAULT 0, pan_y REAL NOT NULL DEFAULT 0, grid_visible INTEGER NOT NULL DEFAULT 1);",
       "SELECT count(*) FROM pragma_table_info('relationships')", "15"},
      {"relationships without anchors",
       "CREATE TABLE nodes (id INTEGER PRIMARY KEY AUTOINCREMENT, project_id INTEGER NOT NULL, display_name TEXT, "
       "file_name TEXT NOT NULL, file_path TEXT NOT NULL, file_type TEXT, file_size INTEGER, modified_at INTEGER, "
       "parent_folder TEXT, bookmark BLOB, pos_x REAL NOT NULL DEFAULT 0, pos_y REAL NOT NULL DEFAULT 0, "
       "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);"
       "CREATE TABLE relationships (id INTEGER PRIMARY KEY AUTOINCREMENT, project_id INTEGER NOT NULL, "
       "source_id INTEGER NOT NULL, target_id INTEGER NOT NULL, type TEXT NOT NULL, "
       "bidirectional INTEGER NOT NULL DEFAULT 0, control_x REAL NOT NULL DEFAULT 0, "
       "control_y REAL NOT NULL DEFAULT 0, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);"
       "INSERT INTO relationships (project_id, source_id, target_id, type, created_at, updated_at) "
       "VALUES (1, 1, 2, 'x', 1, 1);",
       "SELECT start_dx || ',' || start_dy || ',' || end_dx || ',' || end_dy || ',' || "
       "coalesce(generated_tag, 'NULL') FROM relationships",
       "0.0,0.0,0.0,0.0,NULL"},
      {"nodes without rotation, tags and notes",
       "CREATE TABLE nodes (id INTEGER PRIMARY KEY AUTOINCREMENT, project_id INTEGER NOT NULL, display_name TEXT, "
       "file_name TEXT NOT NULL, file_path TEXT NOT NULL, file_type TEXT, file_size INTEGER, modified_at INTEGER, "
       "parent_folder TEXT, bookmark BLOB, pos_x REAL NOT NULL DEFAULT 0, pos_y REAL NOT NULL DEFAULT 0, "
       "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);"
       "INSERT INTO nodes (project_id, file_name, file_path, created_at, updated_at) VALUES (1, 'a', '/a', 1, 1);",
       "SELECT rotation || '|' || coalesce(notes, 'NULL') || '|' || coalesce(tags, 'NULL') || '|' || "
       "coalesce(generated_tag, 'NULL') FROM nodes",
       "0.0|NULL|NULL|NULL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own data home, so no case sees another's file.
    testing::DataHome home;
    // The folder is made by hand so that sqlite3_open can create the file where connect will look
    // for it.
    testing::make_dir(home.dir() / "corvanta");
    {
      sqlite3* raw = nullptr;
      ASSERT_EQ(sqlite3_open(home.db_path().c_str(), &raw), SQLITE_OK);
      Connection old(raw);
      ASSERT_TRUE(old.exec(c.sql));
    }
    // The old layout's block has ended before connect opens and upgrades the file.
    auto db = connect();
    ASSERT_TRUE(db) << db.error();
    EXPECT_EQ(columns_of(*db, "projects").size(), kProjectColumns.size());
    EXPECT_EQ(columns_of(*db, "nodes"), kNodeColumnSet);
    EXPECT_EQ(columns_of(*db, "relationships"), kRelationshipColumnSet);
    EXPECT_EQ(scalar(*db, c.check_sql), c.expected);
  }
}

TEST(Database, MigrationFailureOtherThanDuplicateColumnFailsTheOpen) {
  testing::TempDir dir;
  std::string file = dir / "old.db";
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    Connection old(raw);
    // The old projects table lacks the grid and notes columns, while nodes already has every
    // current column.
    ASSERT_TRUE(old.exec(
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE projects (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, description TEXT, "
        "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, zoom REAL NOT NULL DEFAULT 0.7, "
        "pan_x REAL NOT NULL DEFAULT 0, pan_y REAL NOT NULL DEFAULT 0);"
        "CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT NOT NULL);"));
    ASSERT_TRUE(old.exec(
        "CREATE TABLE nodes (id INTEGER PRIMARY KEY AUTOINCREMENT, project_id INTEGER NOT NULL, display_name TEXT, "
        "file_name TEXT NOT NULL, file_path TEXT NOT NULL, file_type TEXT, file_size INTEGER, modified_at INTEGER, "
        "parent_folder TEXT, bookmark BLOB, notes TEXT, tags TEXT, generated_tag TEXT, pos_x REAL NOT NULL DEFAULT "
        "0, pos_y REAL NOT NULL DEFAULT 0, rotation REAL NOT NULL DEFAULT 0, created_at INTEGER NOT NULL, "
        "updated_at INTEGER NOT NULL)"));
  }
  // mode=ro opens the file read-only, so the ALTER that adds the grid column fails with a
  // read-only error, and the whole open must fail with it.
  auto db = open_database_file("file:" + file + "?mode=ro");
  ASSERT_FALSE(db);
  // The message starts with the migration step that failed.
  EXPECT_EQ(db.error().rfind("Failed to add grid column: ", 0), 0u) << db.error();
}

// Several processes started together on a new account: each opens the not yet existing
// data folder and file at the same moment, and every one must get its connection.
TEST(Database, ProcessesOpeningANewDatabaseTogetherAllSucceed) {
  // Eight rounds of sixteen processes, each round on a fresh data home, so neither the folder nor
  // the file exists when a round starts.
  constexpr int kRounds = 8;
  constexpr int kProcesses = 16;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    testing::DataHome home;
    // start releases the children together; report carries each failing child's error line back to
    // the parent.
    int start[2], report[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(report), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // Each child drops its copy of start's write end; otherwise that copy would keep the pipe
        // open, and the read below would never see end of file.
        close(start[1]);
        char go = 0;
        // Blocks until the parent closes its write end, then returns 0 in every child at once.
        if (read(start[0], &go, 1) < 0) _exit(2);  // the end of the pipe is the start signal
        // _exit skips the test framework's exit handlers in the child: status 0 means connected, 1
        // a connect error sent on report, 2 and 3 a failed pipe read or write.
        auto db = connect();
        if (db) _exit(0);
        std::string line = db.error() + "\n";
        if (write(report[1], line.data(), line.size()) < 0) _exit(3);
        _exit(1);
      }
      children.push_back(pid);
    }
    // The parent drops its unused ends so that reading report ends once every child has exited;
    // closing start's write end is the signal that wakes all children.
    close(start[0]);
    close(report[1]);
    close(start[1]);
    int failures = 0;
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      // A child that did not exit normally, or exited with a nonzero status, counts as a failure.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    std::string errors;
    char buffer[512];
    // Reads error lines until every write end is closed; they are printed only if some child
    // failed.
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) errors.append(buffer, got);
    close(report[0]);
    EXPECT_EQ(failures, 0) << errors;
    // After the race, one more connect must find the complete schema in WAL mode.
    auto db = connect();
    ASSERT_TRUE(db) << db.error();
    EXPECT_EQ(columns_of(*db, "relationships"), kRelationshipColumnSet);
    EXPECT_EQ(scalar(*db, "PRAGMA journal_mode"), "wal");
  }
}

}  // namespace
}  // namespace corvanta
