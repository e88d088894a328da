#pragma once
// Internal to db/views. The four growth directions of a tree view and where a card
// laid out in one of them has its centre. Pure arithmetic; never reads the store.

#include <optional>
#include <string>

namespace corvanta {

struct TreeDirection {
  bool vertical = true;  // levels grow along y ("down", "up") or along x ("right", "left")
  double sign = 1.0;     // +1 grows towards larger coordinates
};

// "down", "up", "right" or "left" in any letter case; none for any other text.
std::optional<TreeDirection> parse_tree_direction(const std::string& text);

struct CardCentre {
  double x = 0.0;
  double y = 0.0;
};

// Where a card laid out at the given offsets from the origins has its centre.
CardCentre card_centre(const TreeDirection& direction, double depth_origin, double breadth_origin,
                       double depth_offset, double breadth_offset);

}  // namespace corvanta
