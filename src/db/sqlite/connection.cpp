#include "db/sqlite/connection.h"

#include <utility>

namespace corvanta {

Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      file_(std::move(other.file_)),
      met_damage_(other.met_damage_),
      statements_(std::move(other.statements_)) {
  other.statements_.clear();
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
    file_ = std::move(other.file_);
    met_damage_ = other.met_damage_;
    statements_ = std::move(other.statements_);
    other.statements_.clear();
  }
  return *this;
}

Connection::~Connection() { close(); }

void Connection::close() {
  // Closing the last connection folds the log into the file; on a file found damaged, by
  // this connection or any other, that would change it, so the file and its log stay.
  if (db_ && !file_.empty() && damaged_file_error(file_)) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  statements_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

Result<Statement> Connection::prepare(const std::string& sql) {
  auto found = statements_.find(sql);
  // A cached statement still being stepped by an outer caller cannot serve a nested one;
  // that caller gets a statement of its own.
  bool nested = found != statements_.end() && sqlite3_stmt_busy(found->second);
  if (found != statements_.end() && !nested) {
    // A caller that stepped to the end may still hold it; start it afresh for this one.
    sqlite3_reset(found->second);
    sqlite3_clear_bindings(found->second);
    return Statement(*this, found->second);
  }
  sqlite3_stmt* stmt = nullptr;
  if (note_result(sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size() + 1), &stmt, nullptr)) !=
      SQLITE_OK) {
    return fail(sqlite3_errmsg(db_));
  }
  if (nested) return Statement(*this, stmt, /*owned=*/true);
  statements_.emplace(sql, stmt);
  return Statement(*this, stmt);
}

std::string Connection::noted_failure(std::string error) {
  if (met_damage_) note_damaged_file(file_, error);
  return error;
}

Status Connection::exec(const char* sql) {
  char* message = nullptr;
  if (note_result(sqlite3_exec(db_, sql, nullptr, nullptr, &message)) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return fail(std::move(text));
  }
  return {};
}

Status WriteBatch::begin() {
  if (active_ || !sqlite3_get_autocommit(connection_.raw())) return {};
  if (auto began = connection_.exec("BEGIN IMMEDIATE"); !began) return began;
  active_ = true;
  return {};
}

WriteBatch::~WriteBatch() { (void)commit(); }

Status WriteBatch::commit() {
  if (!active_) return {};
  active_ = false;
  auto committed = connection_.exec("COMMIT");
  if (committed) return {};
  // A failed COMMIT has mostly rolled back already, and then a second one could only say
  // that no transaction is open; one still open (a busy commit) is given up without a
  // second wait, so the connection is usable again.
  if (!sqlite3_get_autocommit(connection_.raw())) (void)connection_.exec("ROLLBACK");
  return committed;
}

}  // namespace corvanta
