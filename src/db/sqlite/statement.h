#pragma once
// Thin wrappers over sqlite3 statements: binding, stepping and typed column reads
// that refuse a value whose storage class does not fit the field, so a text is never
// read as a number nor a number as a text.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/result.h"

namespace corvanta {

class Connection;

// "Failed to <context>: <message>"
Error store_error(std::string_view context, std::string_view message);
Error store_error(std::string_view context, sqlite3* db);

// A prepared statement borrowed from the connection's cache. Resets and clears its
// bindings when it goes out of scope so the next user starts clean.
class Statement {
 public:
  // An owned statement is finalized when it goes out of scope instead of going back to
  // the cache.
  Statement(Connection& connection, sqlite3_stmt* stmt, bool owned = false)
      : connection_(&connection), stmt_(stmt), owned_(owned) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept
      : connection_(other.connection_), stmt_(other.stmt_), owned_(other.owned_) {
    other.stmt_ = nullptr;
  }
  ~Statement();

  // Binding returns false on failure; the SQLite message is then on the connection.
  bool bind(int index, int64_t value);
  bool bind(int index, double value);
  bool bind(int index, bool value);
  bool bind(int index, std::string_view value);
  bool bind(int index, const std::optional<std::string>& value);
  bool bind(int index, const std::optional<int64_t>& value);
  bool bind(int index, const std::optional<double>& value);
  bool bind(int index, const std::optional<bool>& value);
  bool bind_null(int index);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  std::string error_message() const;

  sqlite3_stmt* raw() const { return stmt_; }

 private:
  Connection* connection_;
  sqlite3_stmt* stmt_;
  bool owned_ = false;
};

// Column readers over the current row. A failure is the mapping's error text.
Result<int64_t> read_int(sqlite3_stmt* stmt, int column);
Result<double> read_double(sqlite3_stmt* stmt, int column);
Result<std::string> read_text(sqlite3_stmt* stmt, int column);
Result<std::optional<int64_t>> read_opt_int(sqlite3_stmt* stmt, int column);
Result<std::optional<std::string>> read_opt_text(sqlite3_stmt* stmt, int column);
Result<std::optional<std::vector<uint8_t>>> read_opt_blob(sqlite3_stmt* stmt, int column);
Result<bool> read_bool(sqlite3_stmt* stmt, int column);

// Moves a read value into its field; on failure keeps the error and answers false, so
// the reads of one row chain with &&.
template <class T>
bool read_into(Result<T>&& read, T& field, Error& error) {
  if (!read) {
    error = std::move(read).take_error();
    return false;
  }
  field = std::move(read).value();
  return true;
}

// Steps a bound statement to its end and maps every row; the first failure ends it.
template <class T, class MapRow>
Result<std::vector<T>> collect_rows(Statement& stmt, MapRow map_row, std::string_view step_context,
                                    std::string_view map_context, size_t expected_rows = 0) {
  std::vector<T> rows;
  rows.reserve(expected_rows);
  while (true) {
    int rc = stmt.step();
    if (rc == SQLITE_DONE) return rows;
    if (rc != SQLITE_ROW) return store_error(step_context, stmt.error_message());
    auto row = map_row(stmt.raw());
    if (!row) return store_error(map_context, row.error());
    rows.push_back(std::move(row).value());
  }
}

// Reads the one row a statement selects by id; none when there is no such row.
template <class T, class MapRow>
Result<std::optional<T>> fetch_one(Statement& stmt, int64_t id, MapRow map_row, std::string_view context) {
  if (!stmt.bind(1, id)) return store_error(context, stmt.error_message());
  int rc = stmt.step();
  if (rc == SQLITE_DONE) return std::optional<T>{};
  if (rc != SQLITE_ROW) return store_error(context, stmt.error_message());
  auto row = map_row(stmt.raw());
  if (!row) return store_error(context, row.error());
  return std::optional<T>{std::move(row).value()};
}

}  // namespace corvanta
