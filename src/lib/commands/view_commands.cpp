// Commands that generate and clear tree and timeline views, and the project bundle.

#include "db/sqlite/database.h"
#include "db/views/generated_views.h"
#include "lib/bundle/bundle.h"
#include "lib/commands/command_bodies.h"
#include "lib/commands/payloads.h"

namespace corvanta::command {

namespace {

struct ViewKey {
  int64_t project_id = 0;
  int64_t root_node_id = 0;
};

Result<ViewKey> read_view_key(const CommandArguments& args) {
  auto project_id = args.integer("projectId");
  if (!project_id) return std::move(project_id).take_error();
  auto root_node_id = args.integer("rootNodeId");
  if (!root_node_id) return std::move(root_node_id).take_error();
  return ViewKey{*project_id, *root_node_id};
}

}  // namespace

CommandAnswer generate_timeline_view(const CommandArguments& args) {
  auto request = args.record("payload", read_timeline_request);
  if (!request) return error_answer(request.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  // The folder is walked before the write transaction begins, so other writers need
  // not wait for the walk.
  auto walked = corvanta::walk_timeline_view(*db, request->project_id, request->root_node_id, request->sort_by,
                                             request->direction);
  if (!walked) return error_answer(walked.error());
  return answer(in_one_batch(*db, [&] { return corvanta::store_timeline_view(*db, std::move(*walked)); }));
}

CommandAnswer clear_timeline_view(const CommandArguments& args) {
  auto view = read_view_key(args);
  if (!view) return error_answer(view.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(
      in_one_batch(*db, [&] { return corvanta::clear_timeline_view(*db, view->project_id, view->root_node_id); }));
}

CommandAnswer generate_tree_view(const CommandArguments& args) {
  auto request = args.record("payload", read_tree_request);
  if (!request) return error_answer(request.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  // As for the timeline: the walk takes no write lock.
  auto walked = corvanta::walk_tree_view(*db, request->project_id, request->root_node_id, request->direction);
  if (!walked) return error_answer(walked.error());
  return answer(in_one_batch(*db, [&] { return corvanta::store_tree_view(*db, std::move(*walked)); }));
}

CommandAnswer clear_tree_view(const CommandArguments& args) {
  auto view = read_view_key(args);
  if (!view) return error_answer(view.error());
  auto db = connect();
  if (!db) return error_answer(db.error());
  return answer(
      in_one_batch(*db, [&] { return corvanta::clear_tree_view(*db, view->project_id, view->root_node_id); }));
}

CommandAnswer export_project_bundle(const CommandArguments& args) {
  auto project_id = args.integer("projectId");
  if (!project_id) return error_answer(project_id.error());
  BundleOptions options;
  struct FlagArgument {
    const char* key;
    bool* field;
  };
  for (auto [key, field] : {FlagArgument{"includeLabels", &options.include_labels},
                            FlagArgument{"includeTags", &options.include_tags},
                            FlagArgument{"includeNotes", &options.include_notes}}) {
    auto value = args.boolean(key);
    if (!value) return error_answer(value.error());
    *field = *value;
  }
  auto source = [&]() -> Result<BundleSource> {
    auto db = connect();
    if (!db) return std::move(db).take_error();
    return read_bundle_source(*db, *project_id);
  }();  // the connection is closed before the files are read
  if (!source) return error_answer(source.error());
  return json_answer(write_project_bundle(*source, options));
}

}  // namespace corvanta::command
