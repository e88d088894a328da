#pragma once
// The result records written as JSON: camelCase keys in a fixed order, every key
// present, absent values as null.

#include <optional>
#include <string>
#include <vector>

#include "db/records.h"
#include "lib/json/json_text.h"

namespace corvanta {

void write_json(JsonWriter& out, const PanState& pan);
void write_json(JsonWriter& out, const Project& project);
void write_json(JsonWriter& out, const FileNode& node);
void write_json(JsonWriter& out, const Relationship& relationship);
// A relationship's keys in record order, with the label given; the bundle leaves out
// "projectId" and may blank the label.
void write_relationship_json(JsonWriter& out, const Relationship& relationship, bool with_project_id,
                             std::string_view type);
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

// The whole answer text of one record, list or optional.
template <class T>
std::string to_json_text(const T& value) {
  std::string text;
  text.reserve(json_size_hint(value));
  JsonWriter out(text);
  write_json(out, value);
  return text;
}

}  // namespace corvanta
