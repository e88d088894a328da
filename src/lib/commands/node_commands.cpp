// Commands on the nodes of a project.

#include "db/store/nodes.h"
#include "lib/commands/command_bodies.h"

namespace corvanta {

using command::in_one_batch;
using command::with_store;

// Each command here hands its args and a lambda making one store call to with_store, and returns
// the CommandAnswer that with_store gives back.
CommandAnswer perform(const ListNodesArgs& args) {
  return with_store(args, [&](Connection& db) { return list_nodes(db, args.project_id); });
}

// Adding nodes is the one command in this file whose store call is wrapped in in_one_batch; the
// whole list from the payload goes to a single insert_nodes call.
CommandAnswer perform(const AddNodesArgs& args) {
  return with_store(args, [&](Connection& db) {
    return in_one_batch(db, [&] { return insert_nodes(db, args.payload.project_id, args.payload.nodes); });
  });
}

CommandAnswer perform(const UpdateNodePositionArgs& args) {
  return with_store(args, [&](Connection& db) { return update_node_position(db, args.id, args.x, args.y); });
}

CommandAnswer perform(const RenameNodeArgs& args) {
  return with_store(args, [&](Connection& db) { return rename_node(db, args.id, args.display_name); });
}

CommandAnswer perform(const DeleteNodeArgs& args) {
  return with_store(args, [&](Connection& db) { return delete_node(db, args.id); });
}

CommandAnswer perform(const UpdateNodeNotesTagsArgs& args) {
  return with_store(args, [&](Connection& db) { return update_node_notes_tags(db, args.id, args.notes, args.tags); });
}

}  // namespace corvanta
