// Commands on the relationships of a project.

#include "db/store/relationships.h"
#include "lib/commands/command_bodies.h"

namespace corvanta {

using command::with_store;

CommandAnswer perform(const ListRelationshipsArgs& args) {
  return with_store(args, [&](Connection& db) { return list_relationships(db, args.project_id); });
}

CommandAnswer perform(const CreateRelationshipArgs& args) {
  // The new relationship is filled from the args before with_store is called. The project, both
  // endpoints, type, bidirectional flag and the control and offset coordinates all pass through as
  // given, with no checks here.
  NewRelationship relationship;
  relationship.project_id = args.project_id;
  relationship.source_id = args.source_id;
  relationship.target_id = args.target_id;
  relationship.type = args.type;
  relationship.bidirectional = args.bidirectional;
  relationship.control_x = args.control_x;
  relationship.control_y = args.control_y;
  relationship.start_dx = args.start_dx;
  relationship.start_dy = args.start_dy;
  relationship.end_dx = args.end_dx;
  relationship.end_dy = args.end_dy;
  return with_store(args, [&](Connection& db) { return insert_relationship(db, relationship); });
}

CommandAnswer perform(const UpdateRelationshipArgs& args) {
  // Only type, the bidirectional flag and the control and offset coordinates go into the changes.
  // The project and endpoints are not passed, so this command cannot change which nodes a
  // relationship links.
  RelationshipChanges changes;
  changes.type = args.type;
  changes.bidirectional = args.bidirectional;
  changes.control_x = args.control_x;
  changes.control_y = args.control_y;
  changes.start_dx = args.start_dx;
  changes.start_dy = args.start_dy;
  changes.end_dx = args.end_dx;
  changes.end_dy = args.end_dy;
  return with_store(args, [&](Connection& db) { return update_relationship(db, args.id, changes); });
}

CommandAnswer perform(const DeleteRelationshipArgs& args) {
  return with_store(args, [&](Connection& db) { return delete_relationship(db, args.id); });
}

}  // namespace corvanta
