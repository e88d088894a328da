// Commands on the relationships of a project.

#include "db/sqlite/database.h"
#include "db/store/relationships.h"
#include "lib/commands/command_bodies.h"

namespace corvanta::command {

CommandAnswer list_relationships(const CommandArguments& args) {
  auto project_id = args.integer("projectId");
  if (!project_id) return error_answer(project_id.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(corvanta::list_relationships(*db, *project_id));
}

CommandAnswer create_relationship(const CommandArguments& args) {
  NewRelationship relationship;
  struct IntegerArgument {
    const char* key;
    int64_t* field;
  };
  for (auto [key, field] : {IntegerArgument{"projectId", &relationship.project_id},
                            IntegerArgument{"sourceId", &relationship.source_id},
                            IntegerArgument{"targetId", &relationship.target_id}}) {
    auto value = args.integer(key);
    if (!value) return error_answer(value.error());
    *field = *value;
  }
  auto type = args.text("type");
  if (!type) return error_answer(type.error());
  relationship.type = std::move(*type);
  auto bidirectional = args.boolean("bidirectional");
  if (!bidirectional) return error_answer(bidirectional.error());
  relationship.bidirectional = *bidirectional;
  struct NumberArgument {
    const char* key;
    double* field;
  };
  for (auto [key, field] : {NumberArgument{"controlX", &relationship.control_x},
                            NumberArgument{"controlY", &relationship.control_y},
                            NumberArgument{"startDx", &relationship.start_dx},
                            NumberArgument{"startDy", &relationship.start_dy},
                            NumberArgument{"endDx", &relationship.end_dx},
                            NumberArgument{"endDy", &relationship.end_dy}}) {
    auto value = args.number(key);
    if (!value) return error_answer(value.error());
    *field = *value;
  }
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(insert_relationship(*db, relationship));
}

CommandAnswer update_relationship(const CommandArguments& args) {
  auto id = args.integer("id");
  if (!id) return error_answer(id.error());
  RelationshipChanges changes;
  auto type = args.optional_text("type");
  if (!type) return error_answer(type.error());
  changes.type = std::move(*type);
  auto bidirectional = args.optional_boolean("bidirectional");
  if (!bidirectional) return error_answer(bidirectional.error());
  changes.bidirectional = *bidirectional;
  struct NumberArgument {
    const char* key;
    std::optional<double>* field;
  };
  for (auto [key, field] : {NumberArgument{"controlX", &changes.control_x},
                            NumberArgument{"controlY", &changes.control_y},
                            NumberArgument{"startDx", &changes.start_dx},
                            NumberArgument{"startDy", &changes.start_dy},
                            NumberArgument{"endDx", &changes.end_dx},
                            NumberArgument{"endDy", &changes.end_dy}}) {
    auto value = args.optional_number(key);
    if (!value) return error_answer(value.error());
    *field = *value;
  }
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(corvanta::update_relationship(*db, *id, changes));
}

CommandAnswer delete_relationship(const CommandArguments& args) {
  auto id = args.integer("id");
  if (!id) return error_answer(id.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(corvanta::delete_relationship(*db, *id));
}

}  // namespace corvanta::command
