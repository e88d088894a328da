#include "lib/json/json_writer.h"

namespace corvanta {

void write_json(JsonWriter& out, const PanState& pan) {
  out.begin_object();
  out.key("x"); out.value(pan.x);
  out.key("y"); out.value(pan.y);
  out.end_object();
}

void write_json(JsonWriter& out, const Project& project) {
  out.begin_object();
  out.key("id"); out.value(project.id);
  out.key("name"); out.value(project.name);
  out.key("description"); out.value(project.description);
  out.key("notes"); out.value(project.notes);
  out.key("createdAt"); out.value(project.created_at);
  out.key("updatedAt"); out.value(project.updated_at);
  out.key("zoom"); out.value(project.zoom);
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

void write_relationship_json(JsonWriter& out, const Relationship& relationship, bool with_project_id,
                             std::string_view type) {
  out.begin_object();
  out.key("id"); out.value(relationship.id);
  if (with_project_id) {
    out.key("projectId"); out.value(relationship.project_id);
  }
  out.key("sourceId"); out.value(relationship.source_id);
  out.key("targetId"); out.value(relationship.target_id);
  out.key("type"); out.value(type);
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

void write_json(JsonWriter& out, const Relationship& relationship) {
  write_relationship_json(out, relationship, /*with_project_id=*/true, relationship.type);
}

void write_json(JsonWriter& out, const TreeResponse& response) {
  out.begin_object();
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

void write_json(JsonWriter& out, const std::string& text) { out.value(text); }

namespace {

// Keys, punctuation and the longest numbers of each record, then its texts.
constexpr size_t kProjectFixed = 320;
constexpr size_t kNodeFixed = 480;
constexpr size_t kRelationshipFixed = 520;

size_t text_size(const OptText& text) { return text ? text->size() + 2 : 4; }

}  // namespace

size_t json_size_hint(const Project& project) {
  return kProjectFixed + project.name.size() + text_size(project.description) + text_size(project.notes);
}

size_t json_size_hint(const FileNode& node) {
  size_t size = kNodeFixed + node.file_name.size() + node.file_path.size();
  for (const OptText* text : {&node.display_name, &node.file_type, &node.parent_folder, &node.notes, &node.tags,
                              &node.generated_tag}) {
    size += text_size(*text);
  }
  if (node.bookmark) size += node.bookmark->size() * 4;
  return size;
}

size_t json_size_hint(const Relationship& relationship) {
  return kRelationshipFixed + relationship.type.size() + text_size(relationship.generated_tag);
}

size_t json_size_hint(const TreeResponse& response) {
  return 96 + json_size_hint(response.nodes) + json_size_hint(response.relationships) + response.tag.size() +
         (response.removed_node_ids.size() + response.removed_relationship_ids.size()) * 21;
}

size_t json_size_hint(const TimelineClearResult& cleared) {
  return 64 + cleared.tag.size() + (cleared.removed_node_ids.size() + cleared.removed_relationship_ids.size()) * 21;
}

size_t json_size_hint(const std::string& text) { return text.size() + 2; }

}  // namespace corvanta
