/*
 * Guesses how long each answer text will be, so that to_json_text can reserve its string once.
 * Each guess is a fixed allowance for a record's keys, punctuation and numbers, plus the lengths
 * of its texts. Lists and optionals add up these guesses through the templates in the header.
 * Escaping can make the text longer than guessed, which only costs a reallocation.
 */
#include "lib/json/json_writer.h"

namespace corvanta {

namespace {

// Keys, punctuation and the longest numbers of each record, then its texts.
constexpr size_t kProjectFixed = 320;
constexpr size_t kNodeFixed = 480;
constexpr size_t kRelationshipFixed = 520;

// Two quotes around a present text, or four for "null".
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
  // Each bookmark byte takes at most "255," in the array.
  if (node.bookmark) size += node.bookmark->size() * 4;
  return size;
}

size_t json_size_hint(const Relationship& relationship) {
  return kRelationshipFixed + relationship.type.size() + text_size(relationship.generated_tag);
}

size_t json_size_hint(const TreeResponse& response) {
  // 21 per id: up to 20 digits plus a comma.
  return 96 + json_size_hint(response.nodes) + json_size_hint(response.relationships) + response.tag.size() +
         (response.removed_node_ids.size() + response.removed_relationship_ids.size()) * 21;
}

size_t json_size_hint(const TimelineClearResult& cleared) {
  return 64 + cleared.tag.size() + (cleared.removed_node_ids.size() + cleared.removed_relationship_ids.size()) * 21;
}

size_t json_size_hint(const std::string& text) { return text.size() + 2; }

}  // namespace corvanta
