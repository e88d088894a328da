#pragma once
// The small folder tree the layout and link tests share: /r listing A (file), B (folder
// with B1, B2), C (file), in that order.

#include <string>
#include <utility>

#include "db/views/generated_views.h"

namespace corvanta::testing {

inline TreeEntry leaf(const std::string& path, const std::string& parent) {
  TreeEntry entry;
  entry.path = path;
  entry.parent_path = parent;
  return entry;
}

inline TreeEntry example_tree() {
  TreeEntry b = leaf("/r/B", "/r");
  b.children = {leaf("/r/B/B1", "/r/B"), leaf("/r/B/B2", "/r/B")};
  TreeEntry root;
  root.path = "/r";
  root.children = {leaf("/r/A", "/r"), std::move(b), leaf("/r/C", "/r")};
  return root;
}

}  // namespace corvanta::testing
