/*
 * Places the entries of a tree view by counting leaves, then walking the tree in pre-order. Each
 * entry gets a depth offset of depth × TREE_LEVEL_GAP and a breadth offset centred over its own
 * leaves. visit_layout computes the pre-order widths once and then runs place, which calls the
 * visitor for each entry. layout_tree records those visits as LayoutEntry values. card_centre and
 * convert_layouts turn a pair of offsets into x and y for one of the four growth directions.
 */
#include "db/views/tree_layout.h"

#include "db/files/path_facts.h"
#include "db/views/tree_direction.h"

namespace corvanta {

std::optional<TreeDirection> parse_tree_direction(const std::string& text) {
  std::string lowered = unicode_lower(text);
  // vertical is true for "down" and "up"; the sign is negative for "up" and "left".
  if (lowered == "down") return TreeDirection{true, 1.0};
  if (lowered == "up") return TreeDirection{true, -1.0};
  if (lowered == "right") return TreeDirection{false, 1.0};
  if (lowered == "left") return TreeDirection{false, -1.0};
  return std::nullopt;
}

// Counts leaves, with a childless entry counting as 1. For example, a folder holding one file and
// one folder of two files has width 3.
size_t subtree_width(const TreeEntry& entry) {
  if (entry.children.empty()) return 1;
  size_t width = 0;
  for (const TreeEntry& child : entry.children) width += subtree_width(child);
  return width;
}

namespace {

// Every entry's width, indexed in pre-order, so the layout reads each width once
// instead of recounting the leaves at every level.
size_t collect_widths(const TreeEntry& entry, std::vector<size_t>& widths) {
  // The slot is reserved before the children are visited, so widths stays in pre-order. A leaf
  // keeps its 1.
  const size_t index = widths.size();
  widths.push_back(1);
  if (entry.children.empty()) return 1;
  size_t width = 0;
  for (const TreeEntry& child : entry.children) width += collect_widths(child, widths);
  widths[index] = width;
  return width;
}

// `next` is the pre-order index of `entry`; it is advanced past its whole subtree.
void place(const TreeEntry& entry, size_t depth, double breadth_offset, const std::vector<size_t>& widths,
           size_t& next, const LayoutVisit& visit) {
  // own is taken before the children advance next. After this line, next is the index of the first
  // child.
  const size_t own = next++;
  visit(entry, static_cast<double>(depth) * TREE_LEVEL_GAP, breadth_offset);
  if (entry.children.empty()) return;
  // The leaves sit TREE_LEAF_GAP apart, their span centred on this entry's offset.
  double cursor = breadth_offset - static_cast<double>(widths[own] - 1) * TREE_LEAF_GAP * 0.5;
  for (const TreeEntry& child : entry.children) {
    // Here next is the pre-order index of this child, so widths[next] is the child's own width.
    const double span = static_cast<double>(widths[next] - 1) * TREE_LEAF_GAP;
    place(child, depth + 1, cursor + span * 0.5, widths, next, visit);
    cursor += span + TREE_LEAF_GAP;
  }
}

}  // namespace

// The widths are indexed from this entry's position, starting at 0, so depth and breadth_offset
// only shift the offsets that are produced.
void visit_layout(const TreeEntry& entry, size_t depth, double breadth_offset, const LayoutVisit& visit) {
  std::vector<size_t> widths;
  collect_widths(entry, widths);
  size_t next = 0;
  place(entry, depth, breadth_offset, widths, next, visit);
}

// Appends to out without clearing it.
void layout_tree(const TreeEntry& entry, size_t depth, std::vector<LayoutEntry>& out, double breadth_offset) {
  visit_layout(entry, depth, breadth_offset, [&out](const TreeEntry& laid, double depth_offset, double breadth) {
    out.push_back(LayoutEntry{laid.path, laid.label, laid.parent_path, depth_offset, breadth});
  });
}

CardCentre card_centre(const TreeDirection& direction, double depth_origin, double breadth_origin,
                       double depth_offset, double breadth_offset) {
  // For example, with "up", depth origin 500 and depth offset 180, the depth is 320. The breadth
  // offset is always added unsigned, so left/right and up/down differ only along the depth axis.
  const double depth = depth_origin + direction.sign * depth_offset;
  const double breadth = breadth_origin + breadth_offset;
  return direction.vertical ? CardCentre{breadth, depth} : CardCentre{depth, breadth};
}

// The direction is parsed once. An invalid direction fails before any entry is converted, and a
// valid direction with no layouts gives an empty vector.
Result<std::vector<PositionedEntry>> convert_layouts(const std::vector<LayoutEntry>& layouts, const std::string& direction,
                                                     double depth_origin, double breadth_origin) {
  auto parsed = parse_tree_direction(direction);
  if (!parsed) return fail("Invalid direction for tree view");
  std::vector<PositionedEntry> positioned;
  positioned.reserve(layouts.size());
  for (const LayoutEntry& layout : layouts) {
    const CardCentre centre = card_centre(*parsed, depth_origin, breadth_origin, layout.depth_offset,
                                          layout.breadth_offset);
    positioned.push_back(PositionedEntry{layout.path, layout.label, layout.parent_path, centre.x, centre.y});
  }
  return positioned;
}

}  // namespace corvanta
