#pragma once
// The project bundle: a project's settings, nodes, relationships and the contents of
// the files its nodes point to, written as one compact JSON text. A file that cannot be
// read is marked missing rather than failing the export; a device or a pipe gets no
// content and never holds the export up.

#include <cstdint>
#include <string>
#include <vector>

#include "db/sqlite/connection.h"
#include "db/records.h"
#include "db/result.h"
#include "lib/json/json_text.h"

namespace corvanta {

struct BundleOptions {
  bool include_labels = true;
  bool include_tags = true;
  bool include_notes = true;
};

// What the bundle takes from the store.
struct BundleSource {
  Project project;
  std::vector<FileNode> nodes;  // as listed, with their missing flags
  std::vector<Relationship> relationships;
};

// Reads the project ("Project not found" when there is none), its nodes and its
// relationships.
Result<BundleSource> read_bundle_source(Connection& db, int64_t project_id);

// Writes the bundle, reading each linked file as it goes: file contents are encoded
// straight into the text, so memory holds the text and one read buffer.
std::string write_project_bundle(const BundleSource& source, const BundleOptions& options);

// One "files" entry for a node; exposed for tests of the file rules.
void write_file_entry(JsonWriter& out, const FileNode& node);

}  // namespace corvanta
