#pragma once
// The whole answer text of a record, a list or an optional, written by the contract's
// generated writers into one allocation sized from a generous guess. Never reorders or
// drops a key: the writers own the key order.

#include <optional>
#include <string>
#include <vector>

#include "contract/records.h"
#include "db/records.h"
#include "lib/json/json_text.h"

namespace corvanta {

// A generous guess at the written length, so that a long answer is allocated once
// instead of being copied at every growth.
size_t json_size_hint(const Project& project);
size_t json_size_hint(const FileNode& node);
size_t json_size_hint(const Relationship& relationship);
size_t json_size_hint(const TreeResponse& response);
size_t json_size_hint(const TimelineClearResult& cleared);
size_t json_size_hint(const std::string& text);

template <class T>
size_t json_size_hint(const std::vector<T>& items) {
  size_t size = 2;
  for (const T& item : items) size += json_size_hint(item) + 1;
  return size;
}

template <class T>
size_t json_size_hint(const std::optional<T>& maybe) {
  return maybe ? json_size_hint(*maybe) : 4;
}

template <class T>
std::string to_json_text(const T& value) {
  std::string text;
  text.reserve(json_size_hint(value));
  JsonWriter out(text);
  write_json(out, value);
  return text;
}

}  // namespace corvanta
