/*
 * Turns the JSON argument values of the commands into their payload records. Each reader declares
 * a table of FieldSpec entries, passes it with a record name to read_record, and on success reads
 * the returned slots by position, so slot i always means the i-th entry of that table. An error
 * from read_record is handed straight back; a reader never fills a field with a default instead.
 * Only read_nodes_payload takes part in the reading itself, collecting its list entries through a
 * callback in its table.
 */
#include "lib/commands/payloads.h"

#include <array>

namespace corvanta {

namespace {

// Slot readers for values that read_record has already type-checked.
int64_t integer_at(const FieldSlots& slots, size_t index) { return slots[index]->get<int64_t>(); }
double double_at(const FieldSlots& slots, size_t index) { return slots[index]->get<double>(); }
bool boolean_at(const FieldSlots& slots, size_t index) { return slots[index]->get<bool>(); }
// Copies the text out of the JSON value, so the payload owns it and does not depend on the parsed
// value outliving it.
std::string text_at(const FieldSlots& slots, size_t index) { return slots[index]->get_ref<const std::string&>(); }
// An empty slot is taken as an absent optional field and gives nullopt; a present slot is read as
// text without a further check.
OptText opt_text_at(const FieldSlots& slots, size_t index) {
  if (!slots[index]) return std::nullopt;
  return text_at(slots, index);
}

}  // namespace

Result<ProjectPayload> read_project_payload(const Json& value) {
  static const std::array<FieldSpec, 2> fields{{
      {"name", "", FieldKind::Text, true},
      {"description", "", FieldKind::Text, false},
  }};
  auto slots = read_record(value, "ProjectPayload", fields);
  if (!slots) return std::move(slots).take_error();
  return ProjectPayload{text_at(*slots, 0), opt_text_at(*slots, 1)};
}

Result<ViewportPayload> read_viewport_payload(const Json& value) {
  static const std::array<FieldSpec, 5> fields{{
      {"id", "", FieldKind::Integer, true},
      {"zoom", "", FieldKind::Double, true},
      {"panX", "pan_x", FieldKind::Double, true},
      {"panY", "pan_y", FieldKind::Double, true},
      {"gridVisible", "grid_visible", FieldKind::Boolean, true},
  }};
  auto slots = read_record(value, "ViewportPayload", fields);
  if (!slots) return std::move(slots).take_error();
  // The values fill ViewportPayload in aggregate order (id, zoom, pan_x, pan_y, grid_visible), so
  // reordering the struct's members or the table would silently swap values of the same type.
  return ViewportPayload{integer_at(*slots, 0), double_at(*slots, 1), double_at(*slots, 2), double_at(*slots, 3),
                         boolean_at(*slots, 4)};
}

Result<NewNodePayload> read_new_node_payload(const Json& value) {
  static const std::array<FieldSpec, 7> fields{{
      {"path", "", FieldKind::Text, true},
      {"displayName", "", FieldKind::Text, false},
      {"posX", "", FieldKind::Double, true},
      {"posY", "", FieldKind::Double, true},
      {"generatedTag", "", FieldKind::Text, false},
      {"notes", "", FieldKind::Text, false},
      {"tags", "", FieldKind::Text, false},
  }};
  auto slots = read_record(value, "NewNodePayload", fields);
  if (!slots) return std::move(slots).take_error();
  // Slots 0, 2 and 3 are required and read directly; the optional texts become nullopt when
  // absent. For example, an entry with only path, posX and posY gives a node whose four optional
  // fields are all empty.
  NewNodePayload payload;
  payload.path = text_at(*slots, 0);
  payload.display_name = opt_text_at(*slots, 1);
  payload.pos_x = double_at(*slots, 2);
  payload.pos_y = double_at(*slots, 3);
  payload.generated_tag = opt_text_at(*slots, 4);
  payload.notes = opt_text_at(*slots, 5);
  payload.tags = opt_text_at(*slots, 6);
  return payload;
}

Result<NodesPayload> read_nodes_payload(const Json& value) {
  // The table is not static here because its callback captures this call's payload by reference; a
  // static table would keep pointing at the first call's payload.
  NodesPayload payload;
  // The entries are read while the record is checked, so a bad entry is reported in
  // the order the text gives it.
  const std::array<FieldSpec, 2> fields{{
      {"projectId", "", FieldKind::Integer, true},
      {"nodes", "", FieldKind::List, true,
       [&payload](const Json& element) -> Status {
         // A bad entry returns its own error from the callback to read_record. Entries read before
         // it stay in payload, but the whole payload is dropped when read_record fails.
         auto entry = read_new_node_payload(element);
         if (!entry) return std::move(entry).take_error();
         payload.nodes.push_back(std::move(entry).value());
         return {};
       }},
  }};
  auto slots = read_record(value, "NodesPayload", fields);
  if (!slots) return std::move(slots).take_error();
  payload.project_id = integer_at(*slots, 0);
  return payload;
}

Result<TimelineRequest> read_timeline_request(const Json& value) {
  static const std::array<FieldSpec, 4> fields{{
      {"projectId", "", FieldKind::Integer, true},
      {"rootNodeId", "", FieldKind::Integer, true},
      {"sortBy", "", FieldKind::Text, true},
      {"direction", "", FieldKind::Text, true},
  }};
  auto slots = read_record(value, "TimelineRequest", fields);
  if (!slots) return std::move(slots).take_error();
  // sortBy and direction are accepted as any text; this reader does not check their values.
  return TimelineRequest{integer_at(*slots, 0), integer_at(*slots, 1), text_at(*slots, 2), text_at(*slots, 3)};
}

Result<TreeRequest> read_tree_request(const Json& value) {
  static const std::array<FieldSpec, 3> fields{{
      {"projectId", "", FieldKind::Integer, true},
      {"rootNodeId", "", FieldKind::Integer, true},
      {"direction", "", FieldKind::Text, true},
  }};
  auto slots = read_record(value, "TreeRequest", fields);
  if (!slots) return std::move(slots).take_error();
  return TreeRequest{integer_at(*slots, 0), integer_at(*slots, 1), text_at(*slots, 2)};
}

}  // namespace corvanta
