#include "db/sqlite/log_keeper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "db/sqlite/database.h"
#include "lib/commands/commands.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

uintmax_t log_bytes() { return std::filesystem::file_size(*database_file_path() + "-wal"); }

void set_theme(const char* value) {
  const std::string args = std::string(R"({"key":"theme","value":")") + value + "\"}";
  ASSERT_EQ(handle_command("set_app_preference", args).kind, CommandAnswer::Kind::Ok);
}

TEST(LogKeeper, CommandsCloseWithoutFoldingTheLogWhileItIsHeldAndTheLastCloseFoldsIt) {
  testing::DataHome home;
  std::optional<LogKeeper> keeper(std::in_place);
  keeper->hold();
  ASSERT_TRUE(keeper->holding());

  set_theme("dark");
  // The command's close was not the last, so its frames stay in the log.
  EXPECT_GT(log_bytes(), 0u);
  EXPECT_NE(handle_command("get_app_preference", R"({"key":"theme"})").text.find("dark"), std::string::npos);

  // Holding no transaction, the kept connection lets another one fold the log whole.
  auto other = connect();
  ASSERT_TRUE(other) << other.error();
  int logged = -1, folded = -1;
  ASSERT_EQ(sqlite3_wal_checkpoint_v2(other->raw(), "main", SQLITE_CHECKPOINT_TRUNCATE, &logged, &folded), SQLITE_OK);
  EXPECT_EQ(logged, 0);
  EXPECT_EQ(log_bytes(), 0u);

  set_theme("light");
  other = fail("closed");
  keeper.reset();
  EXPECT_EQ(log_bytes(), 0u);
  EXPECT_NE(handle_command("get_app_preference", R"({"key":"theme"})").text.find("light"), std::string::npos);
}

TEST(LogKeeper, AFailedOpenIsTriedAgainOnTheNextHold) {
  testing::DataHome home;
  const std::string folder = home.dir() / "corvanta";
  testing::write_file(folder);  // a file where the data folder belongs
  LogKeeper keeper;
  keeper.hold();
  EXPECT_FALSE(keeper.holding());
  std::filesystem::remove(folder);
  keeper.hold();
  EXPECT_TRUE(keeper.holding());
}

}  // namespace
}  // namespace corvanta
