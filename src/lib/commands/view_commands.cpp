// Commands that generate and clear tree and timeline views, and the project bundle.

#include "db/views/generated_views.h"
#include "lib/bundle/bundle.h"
#include "lib/commands/command_bodies.h"

namespace corvanta {

using command::in_one_batch;
using command::with_store;

CommandAnswer perform(const GenerateTimelineViewArgs& args) {
  const TimelineRequest& request = args.payload;
  return with_store(args, [&](Connection& db) -> Result<TreeResponse> {
    // The folder is walked before the write transaction begins, so other writers need
    // not wait for the walk.
    auto walked =
        walk_timeline_view(db, request.project_id, request.root_node_id, request.sort_by, request.direction);
    if (!walked) return std::move(walked).take_error();
    return in_one_batch(db, [&] { return store_timeline_view(db, std::move(*walked)); });
  });
}

CommandAnswer perform(const ClearTimelineViewArgs& args) {
  return with_store(args, [&](Connection& db) {
    return in_one_batch(db, [&] { return clear_timeline_view(db, args.project_id, args.root_node_id); });
  });
}

CommandAnswer perform(const GenerateTreeViewArgs& args) {
  const TreeRequest& request = args.payload;
  return with_store(args, [&](Connection& db) -> Result<TreeResponse> {
    // As for the timeline: the walk takes no write lock.
    auto walked = walk_tree_view(db, request.project_id, request.root_node_id, request.direction);
    if (!walked) return std::move(walked).take_error();
    return in_one_batch(db, [&] { return store_tree_view(db, std::move(*walked)); });
  });
}

CommandAnswer perform(const ClearTreeViewArgs& args) {
  return with_store(args, [&](Connection& db) {
    return in_one_batch(db, [&] { return clear_tree_view(db, args.project_id, args.root_node_id); });
  });
}

CommandAnswer perform(const ExportProjectBundleArgs& args) {
  // The store is read with a connection of its own, closed before the files are read.
  auto source = [&]() -> Result<BundleSource> {
    auto db = connect();
    if (!db) return std::move(db).take_error();
    auto read = read_bundle_source(*db, args.project_id);
    if (!read) return fail(db->noted_failure(read.error()));
    return read;
  }();
  if (!source) return command::error_answer(source.error());
  BundleOptions options{args.include_labels, args.include_tags, args.include_notes};
  return command::answer(Result<StreamedAnswer>(StreamedAnswer{write_project_bundle(*source, options)}));
}

}  // namespace corvanta
