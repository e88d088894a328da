// Commands on the nodes of a project.

#include "db/sqlite/database.h"
#include "db/store/nodes.h"
#include "lib/commands/command_bodies.h"
#include "lib/commands/payloads.h"

namespace corvanta::command {

CommandAnswer list_nodes(const CommandArguments& args) {
  auto project_id = args.integer("projectId");
  if (!project_id) return error_answer(project_id.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(corvanta::list_nodes(*db, *project_id));
}

CommandAnswer add_nodes(const CommandArguments& args) {
  auto payload = args.record("payload", read_nodes_payload);
  if (!payload) return error_answer(payload.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(in_one_batch(*db, [&] { return insert_nodes(*db, payload->project_id, payload->nodes); }));
}

CommandAnswer update_node_position(const CommandArguments& args) {
  auto id = args.integer("id");
  if (!id) return error_answer(id.error());
  auto x = args.number("x");
  if (!x) return error_answer(x.error());
  auto y = args.number("y");
  if (!y) return error_answer(y.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(corvanta::update_node_position(*db, *id, *x, *y));
}

CommandAnswer rename_node(const CommandArguments& args) {
  auto id = args.integer("id");
  if (!id) return error_answer(id.error());
  auto display_name = args.text("displayName");
  if (!display_name) return error_answer(display_name.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(corvanta::rename_node(*db, *id, *display_name));
}

CommandAnswer delete_node(const CommandArguments& args) {
  auto id = args.integer("id");
  if (!id) return error_answer(id.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(corvanta::delete_node(*db, *id));
}

CommandAnswer update_node_notes_tags(const CommandArguments& args) {
  auto id = args.integer("id");
  if (!id) return error_answer(id.error());
  auto notes = args.optional_text("notes");
  if (!notes) return error_answer(notes.error());
  auto tags = args.optional_text("tags");
  if (!tags) return error_answer(tags.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(corvanta::update_node_notes_tags(*db, *id, *notes, *tags));
}

}  // namespace corvanta::command
