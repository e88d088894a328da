/*
 * Writes each answer record as one compact object through JsonWriter, with its keys in a fixed
 * order that these functions alone decide. Nested records and lists are written by calling the
 * matching write_json overload right after their key. Optional fields go through JsonWriter's
 * optional overload and come out as null when absent. Each writer opens and closes its own object,
 * which keeps the writer's nesting balanced.
 */
#include "lib/json_writer.h"

namespace corvanta {

// Written nested under "pan" by the Project writer.
void write_json(JsonWriter& out, const PanState& pan) {
  out.begin_object();
  out.key("x"); out.value(pan.x);
  out.key("y"); out.value(pan.y);
  out.end_object();
}

// Description and notes are optional and are written as null when absent, so the key is always
// present.
void write_json(JsonWriter& out, const Project& project) {
  out.begin_object();
  out.key("id"); out.value(project.id);
  out.key("name"); out.value(project.name);
  out.key("description"); out.value(project.description);
  out.key("notes"); out.value(project.notes);
  out.key("createdAt"); out.value(project.created_at);
  out.key("updatedAt"); out.value(project.updated_at);
  out.key("zoom"); out.value(project.zoom);
  // key() leaves no pending comma, so the nested object follows the colon directly.
  out.key("pan"); write_json(out, project.pan);
  out.key("gridVisible"); out.value(project.grid_visible);
  out.end_object();
}

void write_json(JsonWriter& out, const FileNode& node) {
  out.begin_object();
  out.key("id"); out.value(node.id);
  out.key("projectId"); out.value(node.project_id);
  out.key("displayName"); out.value(node.display_name);
  out.key("fileName"); out.value(node.file_name);
  out.key("filePath"); out.value(node.file_path);
  out.key("fileType"); out.value(node.file_type);
  out.key("fileSize"); out.value(node.file_size);
  out.key("modifiedAt"); out.value(node.modified_at);
  out.key("parentFolder"); out.value(node.parent_folder);
  // The bookmark takes the optional overload like every other nullable field here.
  out.key("bookmark"); out.value(node.bookmark);
  out.key("notes"); out.value(node.notes);
  out.key("tags"); out.value(node.tags);
  out.key("generatedTag"); out.value(node.generated_tag);
  out.key("posX"); out.value(node.pos_x);
  out.key("posY"); out.value(node.pos_y);
  out.key("rotation"); out.value(node.rotation);
  out.key("createdAt"); out.value(node.created_at);
  out.key("updatedAt"); out.value(node.updated_at);
  out.key("missing"); out.value(node.missing);
  out.end_object();
}

void write_json(JsonWriter& out, const Relationship& relationship) {
  out.begin_object();
  out.key("id"); out.value(relationship.id);
  out.key("projectId"); out.value(relationship.project_id);
  out.key("sourceId"); out.value(relationship.source_id);
  out.key("targetId"); out.value(relationship.target_id);
  out.key("type"); out.value(relationship.type);
  out.key("bidirectional"); out.value(relationship.bidirectional);
  out.key("controlX"); out.value(relationship.control_x);
  out.key("controlY"); out.value(relationship.control_y);
  out.key("startDx"); out.value(relationship.start_dx);
  out.key("startDy"); out.value(relationship.start_dy);
  out.key("endDx"); out.value(relationship.end_dx);
  out.key("endDy"); out.value(relationship.end_dy);
  out.key("generatedTag"); out.value(relationship.generated_tag);
  out.key("createdAt"); out.value(relationship.created_at);
  out.key("updatedAt"); out.value(relationship.updated_at);
  out.end_object();
}

void write_json(JsonWriter& out, const TreeResponse& response) {
  out.begin_object();
  // Lists go through write_json, so each node and relationship keeps the key order of its own
  // writer.
  out.key("nodes"); write_json(out, response.nodes);
  out.key("relationships"); write_json(out, response.relationships);
  out.key("tag"); out.value(response.tag);
  out.key("removedNodeIds"); out.value(response.removed_node_ids);
  out.key("removedRelationshipIds"); out.value(response.removed_relationship_ids);
  out.end_object();
}

void write_json(JsonWriter& out, const TimelineClearResult& cleared) {
  out.begin_object();
  out.key("tag"); out.value(cleared.tag);
  out.key("removedNodeIds"); out.value(cleared.removed_node_ids);
  out.key("removedRelationshipIds"); out.value(cleared.removed_relationship_ids);
  out.end_object();
}

// A bare text answer becomes a JSON string literal, which is the quoted length
// json_size_hint(std::string) allows for.
void write_json(JsonWriter& out, const std::string& text) { out.value(text); }

}  // namespace corvanta
