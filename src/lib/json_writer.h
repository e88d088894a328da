#pragma once
// The result records written as JSON: camelCase keys in a fixed order, every key
// present, absent values as null.

#include <optional>
#include <string>
#include <vector>

#include "db/records.h"
#include "lib/json_text.h"

namespace corvanta {

void write_json(JsonWriter& out, const PanState& pan);
void write_json(JsonWriter& out, const Project& project);
void write_json(JsonWriter& out, const FileNode& node);
void write_json(JsonWriter& out, const Relationship& relationship);
void write_json(JsonWriter& out, const TreeResponse& response);
void write_json(JsonWriter& out, const TimelineClearResult& cleared);  // a ClearTreeResponse

template <class T>
void write_json(JsonWriter& out, const std::vector<T>& items) {
  out.begin_array();
  for (const T& item : items) write_json(out, item);
  out.end_array();
}

template <class T>
void write_json(JsonWriter& out, const std::optional<T>& maybe) {
  if (maybe) write_json(out, *maybe); else out.null();
}

void write_json(JsonWriter& out, const std::string& text);

// The whole answer text of one record, list or optional.
template <class T>
std::string to_json_text(const T& value) {
  std::string text;
  JsonWriter out(text);
  write_json(out, value);
  return text;
}

}  // namespace corvanta
