/*
 * Ties stored tree nodes back to tree entries by position. preorder_parents records each entry's
 * parent index in the same pre-order that visit_layout uses. pair_nodes_with_payloads matches
 * returned nodes to payloads, so that the caller can map an entry index to a node id.
 */
#include "db/views/tree_links.h"

namespace corvanta {

namespace {

void collect_parents(const TreeEntry& entry, std::optional<size_t> parent, std::vector<std::optional<size_t>>& out) {
  // The index is taken before the push, so each child receives this entry's index as its parent.
  const size_t own = out.size();
  out.push_back(parent);
  for (const TreeEntry& child : entry.children) collect_parents(child, own, out);
}

bool stored_for(const FileNode& node, const NewNodePayload& payload) {
  // Positions are compared exactly as doubles, alongside the path.
  return node.file_path == payload.path && node.pos_x == payload.pos_x && node.pos_y == payload.pos_y;
}

}  // namespace

std::vector<std::optional<size_t>> preorder_parents(const TreeEntry& root) {
  std::vector<std::optional<size_t>> parents;
  collect_parents(root, std::nullopt, parents);
  return parents;
}

std::vector<std::optional<int64_t>> pair_nodes_with_payloads(const std::vector<NewNodePayload>& payloads,
                                                             const std::vector<FileNode>& nodes) {
  std::vector<std::optional<int64_t>> ids(payloads.size());
  // When the counts are equal, nodes are paired with payloads one to one by order, without
  // comparing them.
  if (nodes.size() == payloads.size()) {
    for (size_t i = 0; i < nodes.size(); ++i) ids[i] = nodes[i].id;
    return ids;
  }
  // Some rows were left out: walk both lists in order, skipping payloads without a node.
  size_t cursor = 0;
  for (const FileNode& node : nodes) {
    size_t match = cursor;
    while (match < payloads.size() && !stored_for(node, payloads[match])) ++match;
    if (match == payloads.size()) continue;  // matches no remaining payload; leave it unlinked
    ids[match] = node.id;
    cursor = match + 1;
  }
  return ids;
}

}  // namespace corvanta
