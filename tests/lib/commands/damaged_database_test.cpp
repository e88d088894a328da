// Commands on a database file whose pages were overwritten: the damage is answered, and
// the file is never written again while the process runs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "db/sqlite/log_keeper.h"
#include "lib/commands/commands.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

using nlohmann::json;

constexpr int kPageSize = 4096;

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void overwrite(const std::string& path, int64_t offset, const std::string& bytes) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(offset);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

CommandAnswer run(std::string_view name, const json& args) { return handle_command(name, args.dump()); }

// A file with two projects and a preference, its log folded into the file, so that what
// is overwritten afterwards is what every later reader sees.
int64_t fill_and_fold(const std::string& db_path) {
  const int64_t id = json::parse(run("create_project", {{"payload", {{"name", "kept"}}}}).text)["id"].get<int64_t>();
  (void)run("create_project", {{"payload", {{"name", "other"}}}});
  (void)run("set_app_preference", {{"key", "theme"}, {"value", "dark"}});
  sqlite3* raw = nullptr;
  sqlite3_open(db_path.c_str(), &raw);
  sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  return id;
}

int64_t root_page(const std::string& db_path, const std::string& table) {
  sqlite3* raw = nullptr;
  sqlite3_open(db_path.c_str(), &raw);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(raw, ("SELECT rootpage FROM sqlite_master WHERE name='" + table + "'").c_str(), -1, &stmt,
                     nullptr);
  int64_t page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  sqlite3_close(raw);
  return page;
}

TEST(DamagedDatabase, WritesAreRefusedWithTheDamageAndTheFileStaysAsItIs) {
  struct Case {
    const char* damage;
    // Overwrites part of the file; gets the file and the project table's first page.
    void (*overwrite)(const std::string& path, int64_t projects_page);
    const char* first_error;
    bool preferences_readable;  // the damage spares the preferences' pages
  };
  const Case cases[] = {
      {"the projects table's page",
       [](const std::string& path, int64_t page) { overwrite(path, (page - 1) * kPageSize, std::string(kPageSize, '\xA5')); },
       "Failed to query projects: database disk image is malformed", true},
      {"the file's header",
       [](const std::string& path, int64_t) { overwrite(path, 0, std::string(100, '\x5A')); },
       "Failed to configure database: file is not a database", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    testing::DataHome home;
    const int64_t id = fill_and_fold(home.db_path());
    c.overwrite(home.db_path(), root_page(home.db_path(), "projects"));
    const std::string damaged = read_bytes(home.db_path());

    const CommandAnswer listed = run("list_projects", json::object());
    ASSERT_EQ(listed.kind, CommandAnswer::Kind::Error) << listed.text;
    EXPECT_EQ(listed.text, c.first_error);

    const std::pair<const char*, json> writes[] = {
        {"create_project", {{"payload", {{"name", "new"}}}}},
        {"rename_project", {{"id", id}, {"name", "renamed"}}},
        {"delete_project", {{"id", id}}},
        {"update_project_viewport",
         {{"payload", {{"id", id}, {"zoom", 2.0}, {"panX", 0.0}, {"panY", 0.0}, {"gridVisible", true}}}}},
        {"set_app_preference", {{"key", "theme"}, {"value", "light"}}},
    };
    for (const auto& [name, args] : writes) {
      const CommandAnswer answer = run(name, args);
      EXPECT_EQ(answer.kind, CommandAnswer::Kind::Error) << name << ": " << answer.text;
      EXPECT_EQ(answer.text, c.first_error) << name;
    }
    // Reads still go to the file: what is sound in it can still be read.
    EXPECT_EQ(run("get_app_preference", {{"key", "theme"}}).kind,
              c.preferences_readable ? CommandAnswer::Kind::Ok : CommandAnswer::Kind::Error);
    EXPECT_TRUE(read_bytes(home.db_path()) == damaged) << "the damaged file was written";
  }
}

// A change still in the log when the damage shows stays there: no close folds it into
// the damaged file, and no close empties the log.
TEST(DamagedDatabase, TheLogIsNotFoldedIntoTheDamagedFile) {
  testing::DataHome home;
  const std::string file = home.db_path();
  fill_and_fold(file);
  // While another connection is open no command's close is the last one, so the next
  // change stays in the log.
  sqlite3* holder = nullptr;
  sqlite3_open(file.c_str(), &holder);
  sqlite3_db_config(holder, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_exec(holder, "SELECT count(*) FROM preferences", nullptr, nullptr, nullptr);
  ASSERT_EQ(run("set_app_preference", {{"key", "theme"}, {"value", "light"}}).kind, CommandAnswer::Kind::Ok);
  overwrite(file, (root_page(file, "projects") - 1) * kPageSize, std::string(kPageSize, '\xA5'));
  const std::string damaged = read_bytes(file);
  const std::string log = read_bytes(file + "-wal");
  ASSERT_FALSE(log.empty());

  EXPECT_EQ(run("list_projects", json::object()).text, "Failed to query projects: database disk image is malformed");
  sqlite3_close(holder);
  // Each of these closes is now the last one on the file.
  EXPECT_EQ(run("get_app_preference", {{"key", "theme"}}).kind, CommandAnswer::Kind::Ok);
  EXPECT_EQ(run("list_projects", json::object()).kind, CommandAnswer::Kind::Error);
  EXPECT_TRUE(read_bytes(file) == damaged) << "the log was folded into the damaged file";
  EXPECT_TRUE(read_bytes(file + "-wal") == log) << "the log was changed";
}

TEST(DamagedDatabase, TheAppsKeptConnectionLeavesTheDamagedFileAsItIs) {
  testing::DataHome home;
  const std::string file = home.db_path();
  fill_and_fold(file);
  std::optional<LogKeeper> keeper(std::in_place);
  keeper->hold();
  ASSERT_EQ(run("set_app_preference", {{"key", "theme"}, {"value", "light"}}).kind, CommandAnswer::Kind::Ok);
  overwrite(file, (root_page(file, "projects") - 1) * kPageSize, std::string(kPageSize, '\xA5'));
  const std::string damaged = read_bytes(file);
  const std::string log = read_bytes(file + "-wal");
  ASSERT_FALSE(log.empty());

  EXPECT_EQ(run("list_projects", json::object()).kind, CommandAnswer::Kind::Error);
  keeper.reset();  // the file's last close
  EXPECT_TRUE(read_bytes(file) == damaged) << "the log was folded into the damaged file";
  EXPECT_TRUE(read_bytes(file + "-wal") == log) << "the log was changed";
}

TEST(DamagedDatabase, AnOrdinaryFailureRefusesNothing) {
  testing::DataHome home;
  const CommandAnswer missing = run("rename_project", {{"id", 999}, {"name", "x"}});
  ASSERT_EQ(missing.kind, CommandAnswer::Kind::Error);
  const CommandAnswer created = run("create_project", {{"payload", {{"name", "after"}}}});
  EXPECT_EQ(created.kind, CommandAnswer::Kind::Ok) << created.text;
}

}  // namespace
}  // namespace corvanta
