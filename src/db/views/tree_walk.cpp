#include "db/views/view_walks.h"

#include "db/files/file_meta.h"
#include "db/views/generated_view_support.h"
#include "db/files/path_facts.h"

namespace corvanta {

namespace {

std::string unreadable_label(std::string_view raw_path) {
  auto name = last_component(raw_path);
  std::string label = name && is_valid_utf8(*name) ? std::string(*name) : std::string();
  return label + " (unreadable)";
}

// Recurses with the raw bytes of each path, so folders whose names are not valid UTF-8
// are still read; only the recorded paths are converted. `facts` is the entry's own
// metadata, already read by the caller, and kept for the insert when the path is exact.
TreeEntry read_entry(const std::string& raw_path, const FileStat& facts) {
  TreeEntry entry;
  entry.path = lossy_utf8(raw_path);
  if (is_valid_utf8(raw_path)) entry.facts = facts;
  if (facts.kind != EntryKind::Folder) return entry;

  auto listing = list_folder(raw_path);
  if (!listing) {
    entry.label = unreadable_label(raw_path);
    return entry;
  }
  entry.children.reserve(listing->size());
  for (const DirEntry& item : *listing) {
    if (is_hidden_name(item.name)) continue;
    // Links are never followed, and an item whose type cannot be read is left out.
    auto item_facts = stat_path(item.path, false);
    if (!item_facts || item_facts->kind == EntryKind::Symlink) continue;
    TreeEntry child = read_entry(item.path, *item_facts);
    child.parent_path = entry.path;
    entry.children.push_back(std::move(child));
  }
  return entry;
}

}  // namespace

TreeEntry read_tree(const std::string& path) {
  auto facts = stat_path(path, true);
  if (!facts) {
    TreeEntry entry;
    entry.path = lossy_utf8(path);
    entry.label = unreadable_label(path);
    return entry;
  }
  TreeEntry entry = read_entry(path, *facts);
  entry.facts.reset();  // read with links followed, and never stored as a node
  return entry;
}

}  // namespace corvanta
