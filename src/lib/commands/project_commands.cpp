// Commands on projects and on the application preferences.

#include "db/sqlite/database.h"
#include "db/files/path_facts.h"
#include "db/store/preferences.h"
#include "db/store/projects.h"
#include "lib/commands/command_bodies.h"
#include "lib/commands/payloads.h"

namespace corvanta::command {

namespace {

constexpr const char* kNameRequired = "Project name is required";

// A failing read is the store's error; no row is "Project not found".
Result<Project> existing_project(Connection& db, int64_t id) {
  auto project = get_project(db, id);
  if (!project) return std::move(project).take_error();
  if (!project->has_value()) return fail("Project not found");
  return std::move(**project);
}

}  // namespace

CommandAnswer list_projects(const CommandArguments&) {
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(corvanta::list_projects(*db));
}

CommandAnswer create_project(const CommandArguments& args) {
  auto payload = args.record("payload", read_project_payload);
  if (!payload) return error_answer(payload.error());
  std::string name = trim_unicode_space(payload->name);
  if (name.empty()) return error_answer(kNameRequired);
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(insert_project(*db, name, payload->description));
}

CommandAnswer rename_project(const CommandArguments& args) {
  auto id = args.integer("id");
  if (!id) return error_answer(id.error());
  auto name = args.text("name");
  if (!name) return error_answer(name.error());
  auto description = args.optional_text("description");
  if (!description) return error_answer(description.error());
  std::string trimmed = trim_unicode_space(*name);
  if (trimmed.empty()) return error_answer(kNameRequired);
  auto db = connect();
  if (!db) return error_answer(db.error());
  auto project = existing_project(*db, *id);
  if (!project) return error_answer(project.error());
  return answer(update_project(*db, *id, trimmed, *description, project->notes));
}

CommandAnswer delete_project(const CommandArguments& args) {
  auto id = args.integer("id");
  if (!id) return error_answer(id.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(corvanta::delete_project(*db, *id));
}

CommandAnswer update_project_viewport(const CommandArguments& args) {
  auto payload = args.record("payload", read_viewport_payload);
  if (!payload) return error_answer(payload.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  if (auto stored = update_viewport(*db, payload->id, payload->zoom, payload->pan_x, payload->pan_y,
                                    payload->grid_visible);
      !stored) {
    return error_answer(stored.error());
  }
  return answer(existing_project(*db, payload->id));
}

CommandAnswer update_project_notes(const CommandArguments& args) {
  auto id = args.integer("id");
  if (!id) return error_answer(id.error());
  auto notes = args.optional_text("notes");
  if (!notes) return error_answer(notes.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  auto project = existing_project(*db, *id);
  if (!project) return error_answer(project.error());
  return answer(update_project(*db, *id, project->name, project->description, *notes));
}

CommandAnswer get_app_preference(const CommandArguments& args) {
  auto key = args.text("key");
  if (!key) return error_answer(key.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(get_preference(*db, *key));
}

CommandAnswer set_app_preference(const CommandArguments& args) {
  auto key = args.text("key");
  if (!key) return error_answer(key.error());
  auto value = args.text("value");
  if (!value) return error_answer(value.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(set_preference(*db, *key, *value));
}

}  // namespace corvanta::command
