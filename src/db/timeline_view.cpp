/*
 * Builds and clears a timeline view from a folder node. The view's tag is derived from the scheme,
 * the project and the folder's path. Generating first clears anything stored under that tag, then
 * walks and sorts the folder's entries and places each one a growing distance from the folder in
 * the chosen direction. Finally it links them in a chain: folder, first entry, second entry, and
 * so on.
 */
#include <optional>
#include <utility>

#include "db/generated_view_support.h"
#include "db/generated_views.h"
#include "db/nodes.h"
#include "db/path_facts.h"
#include "db/relationships.h"
#include "db/timeline_order.h"

namespace corvanta {

namespace {

constexpr std::string_view kTimelineScheme = "timeline://";

struct Step {
  double dx;
  double dy;
};

// The direction is lowercased first, so "Right" and "RIGHT" both match. Each direction is a unit
// step on one axis, and any other text gives none.
std::optional<Step> timeline_step(const std::string& direction) {
  std::string lowered = unicode_lower(direction);
  if (lowered == "right") return Step{1.0, 0.0};
  if (lowered == "down") return Step{0.0, 1.0};
  if (lowered == "left") return Step{-1.0, 0.0};
  if (lowered == "up") return Step{0.0, -1.0};
  return std::nullopt;
}

}  // namespace

Result<TreeResponse> generate_timeline_view(Connection& db, int64_t project_id, int64_t root_node_id,
                                            const std::string& sort_by, const std::string& direction) {
  auto root = find_view_root(db, project_id, root_node_id);
  if (!root) return std::move(root).take_error();
  const FileNode& folder = *root;
  if (!is_folder_node(folder)) return fail("Timeline view can only be generated from a folder");

  TreeResponse response;
  // The same folder always gives the same tag, so generating again replaces the earlier view.
  response.tag = view_tag(kTimelineScheme, project_id, folder.file_path);
  auto cleared = clear_generated_tag(db, project_id, response.tag);
  if (!cleared) return std::move(cleared).take_error();
  response.removed_node_ids = std::move(cleared->removed_node_ids);
  response.removed_relationship_ids = std::move(cleared->removed_relationship_ids);

  std::vector<TimelineEntry> entries;
  if (auto walked = collect_timeline_entries(folder.file_path, entries); !walked) {
    return std::move(walked).take_error();
  }
  // An empty timeline is an answer whatever the direction says.
  if (entries.empty()) return response;

  // The entries are sorted before any position is assigned, so their order along the line follows
  // sort_by.
  sort_timeline_entries(entries, sort_by);
  auto step = timeline_step(direction);
  if (!step) return fail("Invalid direction for timeline view");

  std::vector<NewNodePayload> payloads;
  payloads.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    // For example, i=2 gives 3*TIMELINE_STEP; with "up" and the folder at y=100, that entry lands
    // at y = 100 - 3*TIMELINE_STEP.
    const double distance = TIMELINE_STEP * static_cast<double>(i + 1);
    NewNodePayload payload;
    // The path is moved out because entries is not read again after this loop.
    payload.path = std::move(entries[i].path);
    payload.pos_x = folder.pos_x + step->dx * distance;
    payload.pos_y = folder.pos_y + step->dy * distance;
    payload.generated_tag = response.tag;
    payloads.push_back(std::move(payload));
  }

  // Each payload carries the tag, so an unreadable path is stored with fallback facts instead of
  // failing the whole view.
  auto nodes = insert_nodes(db, project_id, payloads);
  if (!nodes) return std::move(nodes).take_error();
  response.nodes = std::move(*nodes);

  // The chain runs folder -> first -> second -> ... over the nodes actually stored.
  int64_t previous_id = folder.id;
  for (const FileNode& node : response.nodes) {
    // Each link runs from the previous node to this one, and the first link starts at the folder.
    auto link = insert_relationship(db, view_relationship(project_id, previous_id, node.id, response.tag));
    if (!link) return std::move(link).take_error();
    response.relationships.push_back(std::move(*link));
    previous_id = node.id;
  }
  return response;
}

Result<TimelineClearResult> clear_timeline_view(Connection& db, int64_t project_id, int64_t root_node_id) {
  auto root = find_view_root(db, project_id, root_node_id);
  if (!root) return std::move(root).take_error();
  // The tag is computed the same way as when generating, so this clears what generating stored for
  // the folder's current path.
  return clear_generated_tag(db, project_id, view_tag(kTimelineScheme, project_id, root->file_path));
}

}  // namespace corvanta
