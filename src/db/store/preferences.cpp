/*
 * Reads and writes single text preferences by key, using one prepared statement per call.
 */
#include "db/store/preferences.h"

namespace corvanta {

Result<std::optional<std::string>> get_preference(Connection& db, const std::string& key) {
  auto stmt = db.prepare("SELECT value FROM preferences WHERE key = ?1");
  if (!stmt) return store_error("prepare get preference", stmt.error());
  if (!stmt->bind(1, std::string_view(key))) return store_error("get preference", stmt->error_message());
  int rc = stmt->step();
  // DONE with no row means the key is unset, which is answered as an empty optional rather than an
  // empty string.
  if (rc == SQLITE_DONE) return std::optional<std::string>{};
  if (rc != SQLITE_ROW) return store_error("get preference", stmt->error_message());
  auto value = read_text(stmt->raw(), 0);
  if (!value) return store_error("get preference", value.error());
  return std::optional<std::string>{std::move(value).value()};
}

Status set_preference(Connection& db, const std::string& key, const std::string& value) {
  // A row that conflicts on a unique key is replaced instead of failing the insert.
  auto stmt = db.prepare("INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
  if (!stmt) return store_error("set preference", stmt.error());
  if (!stmt->bind(1, std::string_view(key)) || !stmt->bind(2, std::string_view(value)) ||
      stmt->step() != SQLITE_DONE) {
    return store_error("set preference", stmt->error_message());
  }
  return {};
}

}  // namespace corvanta
