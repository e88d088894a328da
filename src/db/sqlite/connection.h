#pragma once
// One open database connection. It lives for one command and caches the statements
// that command prepares, so a statement run once per row is prepared only once. A
// connection is never shared: each command opens its own.

#include <sqlite3.h>

#include <string>
#include <unordered_map>

#include "db/result.h"
#include "db/sqlite/damaged_files.h"
#include "db/sqlite/statement.h"

namespace corvanta {

class Connection {
 public:
  // `file` is the path the connection was opened with, under which a damage is recorded.
  explicit Connection(sqlite3* db, std::string file = {}) : db_(db), file_(std::move(file)) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  ~Connection();

  sqlite3* raw() const { return db_; }

  // Prepares (or reuses) the statement for `sql`. On failure the error carries the
  // SQLite message only; the caller adds its context.
  Result<Statement> prepare(const std::string& sql);

  // Runs a batch of statements; the SQLite message on failure.
  Status exec(const char* sql);

  int64_t last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }
  int changes() const { return sqlite3_changes(db_); }

  // Every result code of a call on this connection passes here; a damage code is kept, so
  // the command can tell a damaged file from an ordinary failure after the fact.
  int note_result(int result_code) {
    if (is_damage_code(result_code)) met_damage_ = true;
    return result_code;
  }
  bool met_damage() const { return met_damage_; }

  // Hands `error` back; when this connection met a damage code, the file is first recorded
  // as damaged for the rest of the process and this connection's close leaves it untouched.
  std::string noted_failure(std::string error);

 private:
  void close();
  sqlite3* db_;
  std::string file_;
  bool met_damage_ = false;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// Groups the writes of one command into one transaction that is committed however the
// command ends, so what was stored before a failure stays stored.
class WriteBatch {
 public:
  explicit WriteBatch(Connection& connection) : connection_(connection) {}
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;
  ~WriteBatch();

  // Takes the write lock, waiting for it once (the busy timeout); the SQLite message
  // when it cannot be had, and then nothing may be written. Inside a transaction that
  // is already open, the writes join it.
  Status begin();

  // Commits now; SQLite's message when the commit fails (the writes are then lost).
  Status commit();

 private:
  Connection& connection_;
  bool active_ = false;
};

}  // namespace corvanta
