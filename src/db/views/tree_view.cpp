// The tree view: a folder's hierarchy as cards linked parent to child. The walk step
// only reads; the store step checks the folder node again and removes the previous tree
// before it stores the new one.

#include <utility>

#include "db/views/generated_view_support.h"
#include "db/views/generated_views.h"
#include "db/store/nodes.h"
#include "db/store/relationships.h"
#include "db/views/tree_direction.h"
#include "db/views/tree_layout.h"
#include "db/views/tree_links.h"
#include "db/views/view_walks.h"

namespace corvanta {

namespace {

// Walk, store and clear must all build the tag from this same prefix.
constexpr std::string_view kTreeScheme = "tree://";

}  // namespace

// Only the folder node checks come back as errors. A bad direction is recorded in walk.failure, so
// the store step still removes the previous tree.
Result<TreeWalk> walk_tree_view(Connection& db, int64_t project_id, int64_t root_node_id,
                                const std::string& direction) {
  auto root = find_view_root(db, project_id, root_node_id);
  if (!root) return std::move(root).take_error();
  if (!is_folder_node(*root)) return fail("Tree view can only be generated from a folder");

  TreeWalk walk;
  walk.project_id = project_id;
  walk.root_node_id = root_node_id;
  walk.tag = view_tag(kTreeScheme, project_id, root->file_path);
  walk.direction = direction;
  // Checked before the walk so a bad direction does not read the whole folder first;
  // the store step still removes the previous tree.
  if (!parse_tree_direction(direction)) {
    walk.failure = "Invalid direction for tree view";
    return walk;
  }
  walk.tree = read_tree(root->file_path);
  return walk;
}

// The order is: check the folder node again, clear the old tag, then report any walk failure. The
// tag is the one from walk time. The re-read node supplies the project check, the position and the
// id.
Result<TreeResponse> store_tree_view(Connection& db, TreeWalk walk) {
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
  // The previous tree has already been cleared, but the error carries none of the removed ids.
  if (walk.failure) return fail(std::move(*walk.failure));

  const TreeEntry& tree = walk.tree;
  auto grow = parse_tree_direction(walk.direction);
  // walk_tree_view flags every bad direction, so this check fails only for a walk built some other
  // way.
  if (!grow) return fail("Invalid direction for tree view");
  // The folder's stored position is treated as its card's top-left corner, so a folder at (0, 0)
  // has its centre at (100, 40).
  const double centre_x = folder.pos_x + NODE_WIDTH / 2;
  const double centre_y = folder.pos_y + NODE_HEIGHT / 2;
  const double depth_origin = grow->vertical ? centre_y : centre_x;
  const double breadth_origin = grow->vertical ? centre_x : centre_y;

  // Entry 0 is the folder itself; every other entry becomes payload (index - 1).
  const auto parents = preorder_parents(tree);
  std::vector<NewNodePayload> payloads;
  std::vector<std::optional<FileStat>> facts;
  payloads.reserve(parents.size());
  facts.reserve(parents.size());
  // visit_layout visits entries in the same pre-order as preorder_parents, so payload k belongs to
  // entry k + 1. The folder's own entry is recognised by address and skipped.
  visit_layout(tree, 0, 0.0, [&](const TreeEntry& entry, double depth_offset, double breadth_offset) {
    if (&entry == &tree) return;
    const CardCentre centre = card_centre(*grow, depth_origin, breadth_origin, depth_offset, breadth_offset);
    NewNodePayload& payload = payloads.emplace_back();
    payload.path = entry.path;
    payload.display_name = entry.label;  // only unreadable entries carry one
    // The centre is turned back into a top-left corner. For example, with "down" and the folder at
    // (0, 0), a single child has depth offset 180 and breadth offset 0, giving centre (100, 220)
    // and position (0, 180).
    payload.pos_x = centre.x - NODE_WIDTH / 2;
    payload.pos_y = centre.y - NODE_HEIGHT / 2;
    payload.generated_tag = response.tag;
    facts.push_back(entry.facts);
  });

  auto nodes = insert_nodes(db, project_id, payloads, facts);
  if (!nodes) return std::move(nodes).take_error();
  response.nodes = std::move(*nodes);

  // ids follow payload order. node_id_of maps entry index 0 to the folder and any other index i to
  // ids[i - 1].
  const auto ids = pair_nodes_with_payloads(payloads, response.nodes);
  auto node_id_of = [&](size_t entry_index) -> std::optional<int64_t> {
    return entry_index == 0 ? std::optional<int64_t>(folder.id) : ids[entry_index - 1];
  };
  // If no node was stored, no relationship is needed, so preparing the insert is skipped.
  if (response.nodes.empty()) return response;
  auto insert = prepare_relationship_insert(db);
  if (!insert) return std::move(insert).take_error();
  NewRelationship link = view_relationship(project_id, 0, 0, response.tag);
  response.relationships.reserve(response.nodes.size());
  // Starts at 1 because entry 0 is the folder, the only entry without a parent. When a node or its
  // parent's node has no id, that link is skipped, so children under an unstored folder stay
  // unconnected.
  for (size_t i = 1; i < parents.size(); ++i) {
    if (!parents[i]) continue;
    auto source = node_id_of(*parents[i]);
    auto target = node_id_of(i);
    if (!source || !target) continue;
    link.source_id = *source;
    link.target_id = *target;
    auto stored = insert_relationship(db, *insert, link);
    if (!stored) return std::move(stored).take_error();
    response.relationships.push_back(std::move(stored).value());
  }
  return response;
}

Result<TreeResponse> generate_tree_view(Connection& db, int64_t project_id, int64_t root_node_id,
                                        const std::string& direction) {
  // Any error from the walk step is returned before anything is cleared.
  auto walk = walk_tree_view(db, project_id, root_node_id, direction);
  if (!walk) return std::move(walk).take_error();
  return store_tree_view(db, std::move(*walk));
}

// The tag comes from the folder's current path. A tree stored while the folder had a different
// path is not matched.
Result<TimelineClearResult> clear_tree_view(Connection& db, int64_t project_id, int64_t root_node_id) {
  auto root = find_view_root(db, project_id, root_node_id);
  if (!root) return std::move(root).take_error();
  return clear_generated_tag(db, project_id, view_tag(kTreeScheme, project_id, root->file_path));
}

}  // namespace corvanta
