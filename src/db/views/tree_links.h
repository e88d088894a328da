#pragma once
// Internal to db/views. How the stored nodes of a tree view are tied back to its
// entries. Entries are paired by position, never by path text: two different byte paths
// can convert to the same text, and pairing by text would hang children under the wrong
// folder.

#include <cstdint>
#include <optional>
#include <vector>

#include "db/views/generated_views.h"
#include "db/records.h"

namespace corvanta {

// For each entry of the tree in pre-order (the order of layout_tree), the pre-order
// index of the folder that listed it; none for the entry itself.
std::vector<std::optional<size_t>> preorder_parents(const TreeEntry& root);

// The id of the node stored for each payload, in payload order. insert_nodes returns
// the nodes in payload order but leaves out a row it cannot read back; such a payload
// gets no id. A payload is recognised by its path and position together, which are
// unique within one tree.
std::vector<std::optional<int64_t>> pair_nodes_with_payloads(const std::vector<NewNodePayload>& payloads,
                                                             const std::vector<FileNode>& nodes);

}  // namespace corvanta
