// The timeline view: the entries below a folder in time order, one card each, chained
// from the folder's card. The walk step only reads; the store step removes the previous
// timeline of the folder before it stores the new one.

#include <optional>
#include <utility>

#include "db/views/generated_view_support.h"
#include "db/views/generated_views.h"
#include "db/store/nodes.h"
#include "db/files/path_facts.h"
#include "db/store/relationships.h"
#include "db/views/timeline_order.h"
#include "db/views/view_walks.h"

namespace corvanta {

namespace {

// Walk, store and clear must all build the tag from this same prefix. Otherwise
// clear_timeline_view would not find what store_timeline_view wrote.
constexpr std::string_view kTimelineScheme = "timeline://";

// A unit vector along the chain's direction, scaled by each card's distance from the folder.
struct Step {
  double dx;
  double dy;
};

// Both steps call this: the walk step to flag a bad direction, and the store step to place the
// cards. Any text other than the four words, in any letter case, gives none.
std::optional<Step> timeline_step(const std::string& direction) {
  std::string lowered = unicode_lower(direction);
  if (lowered == "right") return Step{1.0, 0.0};
  if (lowered == "down") return Step{0.0, 1.0};
  if (lowered == "left") return Step{-1.0, 0.0};
  if (lowered == "up") return Step{0.0, -1.0};
  return std::nullopt;
}

}  // namespace

// Only the folder node checks come back as errors. A folder that cannot be read, or a bad
// direction, is recorded in walk.failure instead, so the store step still removes the previous
// timeline before it reports the failure.
Result<TimelineWalk> walk_timeline_view(Connection& db, int64_t project_id, int64_t root_node_id,
                                        const std::string& sort_by, const std::string& direction) {
  auto root = find_view_root(db, project_id, root_node_id);
  if (!root) return std::move(root).take_error();
  if (!is_folder_node(*root)) return fail("Timeline view can only be generated from a folder");

  TimelineWalk walk;
  walk.project_id = project_id;
  walk.root_node_id = root_node_id;
  walk.tag = view_tag(kTimelineScheme, project_id, root->file_path);
  walk.direction = direction;
  if (auto walked = collect_timeline_entries(root->file_path, walk.entries); !walked) {
    // Any entries gathered before the failure are dropped, so the store step sees only the
    // failure.
    walk.entries.clear();
    walk.failure = walked.error();
    return walk;
  }
  // An empty timeline is an answer whatever the direction says.
  if (walk.entries.empty()) return walk;
  sort_timeline_entries(walk.entries, sort_by);
  // Recorded only when there are entries: an empty folder with a bad direction returned above with
  // no failure.
  if (!timeline_step(direction)) walk.failure = "Invalid direction for timeline view";
  return walk;
}

// The order is: check the folder node again, clear the old tag, then report any walk failure. The
// clear therefore happens even when the call returns an error, though that error carries none of
// the removed ids. The tag is the one computed at walk time. The re-read node supplies only the
// project check, the position and the id.
Result<TreeResponse> store_timeline_view(Connection& db, TimelineWalk walk) {
  // Read again under the write lock: the folder node may have moved, or gone, meanwhile.
  auto root = find_view_root(db, walk.project_id, walk.root_node_id);
  if (!root) return std::move(root).take_error();
  const FileNode& folder = *root;
  const int64_t project_id = walk.project_id;

  TreeResponse response;
  response.tag = std::move(walk.tag);
  auto cleared = clear_generated_tag(db, project_id, response.tag);
  if (!cleared) return std::move(cleared).take_error();
  response.removed_node_ids = std::move(cleared->removed_node_ids);
  response.removed_relationship_ids = std::move(cleared->removed_relationship_ids);
  if (walk.failure) return fail(std::move(*walk.failure));
  if (walk.entries.empty()) return response;

  auto step = timeline_step(walk.direction);
  // walk_timeline_view already flags a bad direction whenever entries exist, so this check fails
  // only for a walk built some other way.
  if (!step) return fail("Invalid direction for timeline view");
  std::vector<NewNodePayload> payloads;
  std::vector<std::optional<FileStat>> facts;
  payloads.reserve(walk.entries.size());
  facts.reserve(walk.entries.size());
  for (size_t i = 0; i < walk.entries.size(); ++i) {
    // Card i sits (i + 1) steps from the folder. For example, with "left" and the folder at x =
    // 100, the first card is at x = -140 and the third at x = -620.
    const double distance = TIMELINE_STEP * static_cast<double>(i + 1);
    NewNodePayload payload;
    payload.path = std::move(walk.entries[i].path);
    payload.pos_x = folder.pos_x + step->dx * distance;
    payload.pos_y = folder.pos_y + step->dy * distance;
    payload.generated_tag = response.tag;
    payloads.push_back(std::move(payload));
    // Facts are kept in a vector parallel to payloads; insert_nodes receives both in the same
    // order.
    facts.push_back(walk.entries[i].facts);
  }

  auto nodes = insert_nodes(db, project_id, payloads, facts);
  if (!nodes) return std::move(nodes).take_error();
  response.nodes = std::move(*nodes);

  // The chain runs folder -> first -> second -> ... over the nodes actually stored.
  if (response.nodes.empty()) return response;
  auto insert = prepare_relationship_insert(db);
  if (!insert) return std::move(insert).take_error();
  // The link starts at the folder with a target of 0. Each pass sets the target to the next node
  // and then makes that node the source, so three nodes give folder→n1, n1→n2, n2→n3.
  NewRelationship link = view_relationship(project_id, folder.id, 0, response.tag);
  response.relationships.reserve(response.nodes.size());
  for (const FileNode& node : response.nodes) {
    link.target_id = node.id;
    auto stored = insert_relationship(db, *insert, link);
    if (!stored) return std::move(stored).take_error();
    response.relationships.push_back(std::move(stored).value());
    link.source_id = node.id;
  }
  return response;
}

// Any error from the walk step is returned before anything is cleared.
Result<TreeResponse> generate_timeline_view(Connection& db, int64_t project_id, int64_t root_node_id,
                                            const std::string& sort_by, const std::string& direction) {
  auto walk = walk_timeline_view(db, project_id, root_node_id, sort_by, direction);
  if (!walk) return std::move(walk).take_error();
  return store_timeline_view(db, std::move(*walk));
}

// The tag comes from the folder's current path. A timeline stored while the folder had a different
// path is not matched.
Result<TimelineClearResult> clear_timeline_view(Connection& db, int64_t project_id, int64_t root_node_id) {
  auto root = find_view_root(db, project_id, root_node_id);
  if (!root) return std::move(root).take_error();
  return clear_generated_tag(db, project_id, view_tag(kTimelineScheme, project_id, root->file_path));
}

}  // namespace corvanta
