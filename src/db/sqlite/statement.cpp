/*
 * Builds the store's error texts, binds values, steps statements and reads typed columns of the
 * current row. Stepping goes through the connection's note_result, so every step's result code
 * gets the damage check. The readers check a column's storage class before converting it and
 * refuse a mismatch with an error naming the column. They also check text for valid UTF-8. The
 * optional readers and binders map NULL to an empty optional and back.
 */
#include "db/sqlite/statement.h"

#include <string>

#include "db/files/path_facts.h"
#include "db/sqlite/connection.h"

namespace corvanta {

// Example: context "open database" with message "disk I/O error" gives "Failed to open database:
// disk I/O error".
Error store_error(std::string_view context, std::string_view message) {
  std::string text = "Failed to ";
  text.append(context).append(": ").append(message);
  return Error{std::move(text)};
}

Error store_error(std::string_view context, sqlite3* db) { return store_error(context, sqlite3_errmsg(db)); }

// A moved-from Statement has a null stmt_ and does nothing. An owned statement, made for a nested
// use, is finalized. A cached one stays with the connection and is only reset and unbound, so the
// next prepare of the same SQL starts clean.
Statement::~Statement() {
  if (!stmt_) return;
  if (owned_) {
    sqlite3_finalize(stmt_);
    return;
  }
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool Statement::bind(int index, int64_t value) { return sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK; }
bool Statement::bind(int index, double value) { return sqlite3_bind_double(stmt_, index, value) == SQLITE_OK; }
bool Statement::bind(int index, bool value) { return sqlite3_bind_int64(stmt_, index, value ? 1 : 0) == SQLITE_OK; }
bool Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT has SQLite copy the bytes, so the viewed string may end before the step. The
  // explicit size keeps embedded zero bytes.
  return sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}
bool Statement::bind_null(int index) { return sqlite3_bind_null(stmt_, index) == SQLITE_OK; }
bool Statement::bind(int index, const std::optional<std::string>& value) {
  return value ? bind(index, std::string_view(*value)) : bind_null(index);
}
bool Statement::bind(int index, const std::optional<int64_t>& value) {
  return value ? bind(index, *value) : bind_null(index);
}
bool Statement::bind(int index, const std::optional<double>& value) {
  return value ? bind(index, *value) : bind_null(index);
}
bool Statement::bind(int index, const std::optional<bool>& value) {
  return value ? bind(index, *value) : bind_null(index);
}

// A damage code met mid-query marks the connection here, so its noted_failure can later record the
// file.
int Statement::step() { return connection_->note_result(sqlite3_step(stmt_)); }

std::string Statement::error_message() const { return sqlite3_errmsg(connection_->raw()); }

namespace {

const char* storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

// Example: a NULL in column 3 named zoom gives "Invalid column type Null at index: 3, name: zoom".
Error column_type_error(sqlite3_stmt* stmt, int column, int type) {
  const char* name = sqlite3_column_name(stmt, column);
  std::string text = "Invalid column type ";
  text.append(storage_class_name(type)).append(" at index: ").append(std::to_string(column));
  text.append(", name: ").append(name ? name : "?");
  return Error{std::move(text)};
}

std::string_view column_bytes(sqlite3_stmt* stmt, int column) {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  // The text pointer is fetched before the byte count, the order in which SQLite sizes the text
  // form; a null pointer becomes an empty view.
  return {data ? data : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
}

Result<std::string> text_value(sqlite3_stmt* stmt, int column) {
  std::string_view bytes = column_bytes(stmt, column);
  if (!is_valid_utf8(bytes)) {
    const char* name = sqlite3_column_name(stmt, column);
    return fail("Invalid UTF-8 text at index: " + std::to_string(column) + ", name: " + (name ? name : "?"));
  }
  return std::string(bytes);
}

}  // namespace

Result<int64_t> read_int(sqlite3_stmt* stmt, int column) {
  int type = sqlite3_column_type(stmt, column);
  if (type != SQLITE_INTEGER) return column_type_error(stmt, column, type);
  return static_cast<int64_t>(sqlite3_column_int64(stmt, column));
}

Result<double> read_double(sqlite3_stmt* stmt, int column) {
  int type = sqlite3_column_type(stmt, column);
  if (type == SQLITE_FLOAT) return sqlite3_column_double(stmt, column);
  // An integer is widened, so 2 reads as 2.0; text, blob and NULL are refused.
  if (type == SQLITE_INTEGER) return static_cast<double>(sqlite3_column_int64(stmt, column));
  return column_type_error(stmt, column, type);
}

Result<bool> read_bool(sqlite3_stmt* stmt, int column) {
  auto value = read_int(stmt, column);
  if (!value) return std::move(value).take_error();
  // Any nonzero integer is true, so 2 reads as true.
  return *value != 0;
}

Result<std::string> read_text(sqlite3_stmt* stmt, int column) {
  int type = sqlite3_column_type(stmt, column);
  if (type != SQLITE_TEXT) return column_type_error(stmt, column, type);
  return text_value(stmt, column);
}

Result<std::optional<int64_t>> read_opt_int(sqlite3_stmt* stmt, int column) {
  int type = sqlite3_column_type(stmt, column);
  // NULL is an empty optional rather than an error; every other class except integer is refused.
  if (type == SQLITE_NULL) return std::optional<int64_t>{};
  if (type != SQLITE_INTEGER) return column_type_error(stmt, column, type);
  return std::optional<int64_t>{sqlite3_column_int64(stmt, column)};
}

Result<std::optional<std::string>> read_opt_text(sqlite3_stmt* stmt, int column) {
  int type = sqlite3_column_type(stmt, column);
  if (type == SQLITE_NULL) return std::optional<std::string>{};
  if (type != SQLITE_TEXT) return column_type_error(stmt, column, type);
  auto text = text_value(stmt, column);
  if (!text) return std::move(text).take_error();
  return std::optional<std::string>{std::move(text).value()};
}

Result<std::optional<std::vector<uint8_t>>> read_opt_blob(sqlite3_stmt* stmt, int column) {
  int type = sqlite3_column_type(stmt, column);
  if (type == SQLITE_NULL) return std::optional<std::vector<uint8_t>>{};
  if (type != SQLITE_BLOB) return column_type_error(stmt, column, type);
  // The bytes are copied before the next step can invalidate the pointer; a zero-length blob may
  // give a null pointer with size 0, which yields an empty vector.
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, column));
  int size = sqlite3_column_bytes(stmt, column);
  return std::optional<std::vector<uint8_t>>{std::vector<uint8_t>(data, data + size)};
}

}  // namespace corvanta
