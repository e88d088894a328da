#include "db/sqlite/damaged_files.h"

#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

namespace corvanta {

namespace {

// Commands run on several threads at once; each looks the file up once per call.
std::mutex registry_mutex;
std::unordered_map<std::string, std::string>& registry() {
  static auto* damaged = new std::unordered_map<std::string, std::string>();  // outlives every command
  return *damaged;
}

}  // namespace

bool is_damage_code(int result_code) {
  const int primary = result_code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void note_damaged_file(const std::string& path, const std::string& error) {
  std::lock_guard lock(registry_mutex);
  registry().try_emplace(path, error);
}

std::optional<std::string> damaged_file_error(const std::string& path) {
  std::lock_guard lock(registry_mutex);
  const auto found = registry().find(path);
  if (found == registry().end()) return std::nullopt;
  return found->second;
}

}  // namespace corvanta
