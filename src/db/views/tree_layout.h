#pragma once
// Internal to db/views: where the entries of a tree view sit. Leaves are spread
// TREE_LEAF_GAP apart with each folder centred over its leaves, levels TREE_LEVEL_GAP
// apart, and the result turned to the tree's growth direction. Pure arithmetic on the
// entries it is given: never reads the file system or the store.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/result.h"
#include "db/views/generated_views.h"

namespace corvanta {

struct LayoutEntry {
  std::string path;
  std::optional<std::string> label;
  std::optional<std::string> parent_path;
  double depth_offset = 0.0;
  double breadth_offset = 0.0;
};

struct PositionedEntry {
  std::string path;
  std::optional<std::string> label;
  std::optional<std::string> parent_path;
  double x = 0.0;
  double y = 0.0;
};

size_t subtree_width(const TreeEntry& entry);
void layout_tree(const TreeEntry& entry, size_t depth, std::vector<LayoutEntry>& out, double breadth_offset);
// Visits the entries in the order of layout_tree with the offsets it gives them, for a
// caller that needs no LayoutEntry records; layout_tree records each visit.
using LayoutVisit = std::function<void(const TreeEntry& entry, double depth_offset, double breadth_offset)>;
void visit_layout(const TreeEntry& entry, size_t depth, double breadth_offset, const LayoutVisit& visit);
Result<std::vector<PositionedEntry>> convert_layouts(const std::vector<LayoutEntry>& layouts, const std::string& direction,
                                                     double depth_origin, double breadth_origin);

}  // namespace corvanta
