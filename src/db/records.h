/*
 * Declares the records the store keeps for projects, file nodes and the relationships between
 * nodes, the payloads used to create nodes and relationships, and the answers of bulk operations.
 * Times are whole milliseconds since the Unix epoch, the unit the store's clock gives.
 */
#pragma once
// The stored records and the in-memory payloads the store works with: the types every
// layer speaks. Plain data only; nothing here reads the database or the disk.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvanta {

using OptText = std::optional<std::string>;

struct PanState {
  double x = 0.0;
  double y = 0.0;
};

struct Project {
  int64_t id = 0;
  std::string name;
  OptText description;
  OptText notes;
  int64_t created_at = 0;
  int64_t updated_at = 0;
  // A project built without explicit values starts at zoom 0.7, pan (0, 0) and with its grid
  // shown.
  double zoom = 0.7;
  PanState pan;
  bool grid_visible = true;
};

// file_name and file_path are plain strings, while the facts read from disk (type, size,
// modification time, parent folder) are optional, so a node can exist without them.
struct FileNode {
  int64_t id = 0;
  int64_t project_id = 0;
  OptText display_name;
  std::string file_name;
  std::string file_path;
  OptText file_type;
  std::optional<int64_t> file_size;
  std::optional<int64_t> modified_at;
  OptText parent_folder;
  std::optional<std::vector<uint8_t>> bookmark;
  OptText notes;
  OptText tags;
  OptText generated_tag;
  double pos_x = 0.0;
  double pos_y = 0.0;
  double rotation = 0.0;
  int64_t created_at = 0;
  int64_t updated_at = 0;
  bool missing = false;
};

struct Relationship {
  int64_t id = 0;
  int64_t project_id = 0;
  int64_t source_id = 0;
  int64_t target_id = 0;
  std::string type;
  bool bidirectional = false;
  double control_x = 0.0;
  double control_y = 0.0;
  double start_dx = 0.0;
  double start_dy = 0.0;
  double end_dx = 0.0;
  double end_dy = 0.0;
  OptText generated_tag;
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

// Carries only the path, placement and user texts; file_name, file_type and the other disk facts
// are derived from path on insertion, as FileMeta describes.
struct NewNodePayload {
  std::string path;
  OptText display_name;
  double pos_x = 0.0;
  double pos_y = 0.0;
  OptText generated_tag;
  OptText notes;
  OptText tags;
};

// Holds the same geometry fields as Relationship, each defaulting to 0, so a new relationship can
// be created with its curve already set.
struct NewRelationship {
  int64_t project_id = 0;
  int64_t source_id = 0;
  int64_t target_id = 0;
  std::string type;
  bool bidirectional = false;
  OptText generated_tag;
  double control_x = 0.0;
  double control_y = 0.0;
  double start_dx = 0.0;
  double start_dy = 0.0;
  double end_dx = 0.0;
  double end_dy = 0.0;
};

// Each field is written only when present; the rest keep their stored values.
struct RelationshipChanges {
  OptText type;
  std::optional<bool> bidirectional;
  std::optional<double> control_x;
  std::optional<double> control_y;
  std::optional<double> start_dx;
  std::optional<double> start_dy;
  std::optional<double> end_dx;
  std::optional<double> end_dy;
};

// Names the tag that was cleared together with the ids of the nodes and relationships removed
// under it.
struct TimelineClearResult {
  std::string tag;
  std::vector<int64_t> removed_node_ids;
  std::vector<int64_t> removed_relationship_ids;
};

// The answer of both view generations.
struct TreeResponse {
  std::vector<FileNode> nodes;
  std::vector<Relationship> relationships;
  std::string tag;
  std::vector<int64_t> removed_node_ids;
  std::vector<int64_t> removed_relationship_ids;
};

}  // namespace corvanta
