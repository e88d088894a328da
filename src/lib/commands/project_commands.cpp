// Commands on projects and on the application preferences.

#include "db/store/preferences.h"
#include "db/store/projects.h"
#include "db/files/path_facts.h"
#include "lib/commands/command_bodies.h"

namespace corvanta {

namespace {

// Shared by create and rename, which both reject a name that is empty after trimming.
constexpr const char* kNameRequired = "Project name is required";

// A failing read is the store's error; no row is "Project not found".
Result<Project> existing_project(Connection& db, int64_t id) {
  // get_project answers with an optional row: an outer error means the read itself failed, and an
  // empty inner value means there is no project with that id.
  auto project = get_project(db, id);
  if (!project) return std::move(project).take_error();
  if (!project->has_value()) return fail("Project not found");
  return std::move(**project);
}

}  // namespace

using command::error_answer;
using command::with_store;

CommandAnswer perform(const ListProjectsArgs& args) {
  return with_store(args, [](Connection& db) { return list_projects(db); });
}

CommandAnswer perform(const CreateProjectArgs& args) {
  // The trimmed name is what gets stored. A name of only spaces, such as "  ", trims to empty and
  // is refused before with_store is called.
  std::string name = trim_unicode_space(args.payload.name);
  if (name.empty()) return error_answer(kNameRequired);
  return with_store(args, [&](Connection& db) { return insert_project(db, name, args.payload.description); });
}

CommandAnswer perform(const RenameProjectArgs& args) {
  std::string name = trim_unicode_space(args.name);
  if (name.empty()) return error_answer(kNameRequired);
  // update_project takes every field, so the stored notes are read first and passed back
  // unchanged; a missing project gives "Project not found" rather than a write.
  return with_store(args, [&](Connection& db) -> Result<Project> {
    auto project = existing_project(db, args.id);
    if (!project) return project;
    return update_project(db, args.id, name, args.description, project->notes);
  });
}

CommandAnswer perform(const DeleteProjectArgs& args) {
  return with_store(args, [&](Connection& db) { return delete_project(db, args.id); });
}

CommandAnswer perform(const UpdateProjectViewportArgs& args) {
  const ViewportPayload& viewport = args.payload;
  // update_viewport's own result is discarded. The project is read again by the viewport's id, so
  // the answer is the whole updated Project.
  return with_store(args, [&](Connection& db) -> Result<Project> {
    auto stored = update_viewport(db, viewport.id, viewport.zoom, viewport.pan_x, viewport.pan_y, viewport.grid_visible);
    if (!stored) return std::move(stored).take_error();
    return existing_project(db, viewport.id);
  });
}

CommandAnswer perform(const UpdateProjectNotesArgs& args) {
  // The same read-then-write as rename: name and description come from the stored row, and only
  // the notes change.
  return with_store(args, [&](Connection& db) -> Result<Project> {
    auto project = existing_project(db, args.id);
    if (!project) return project;
    return update_project(db, args.id, project->name, project->description, args.notes);
  });
}

CommandAnswer perform(const GetAppPreferenceArgs& args) {
  return with_store(args, [&](Connection& db) { return get_preference(db, args.key); });
}

CommandAnswer perform(const SetAppPreferenceArgs& args) {
  return with_store(args, [&](Connection& db) { return set_preference(db, args.key, args.value); });
}

}  // namespace corvanta
