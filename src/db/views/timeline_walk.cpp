#include "db/views/view_walks.h"

#include "db/files/file_meta.h"
#include "db/views/generated_view_support.h"
#include "db/files/path_facts.h"

namespace corvanta {

namespace {

// Walks with the raw bytes of each path, so folders whose names are not valid UTF-8
// are still entered; only the recorded path is converted.
Status collect_listing(const std::string& folder_path, std::vector<TimelineEntry>& entries) {
  auto listing = list_folder(folder_path);
  if (!listing) return fail("Failed to read folder: " + listing.error());
  for (const DirEntry& item : *listing) {
    if (is_hidden_name(item.name)) continue;
    auto facts = stat_path(item.path, false);
    if (!facts || facts->kind == EntryKind::Symlink) continue;
    std::optional<FileStat> exact;
    if (is_valid_utf8(item.path)) exact = *facts;
    entries.push_back(TimelineEntry{facts->created_ms, facts->modified_ms, lossy_utf8(item.path), exact});
    // An unreadable subfolder keeps its own entry and contributes nothing below it.
    if (facts->kind == EntryKind::Folder) (void)collect_listing(item.path, entries);
  }
  return {};
}

}  // namespace

Status collect_timeline_entries(const std::string& folder_path, std::vector<TimelineEntry>& entries) {
  if (!stat_path(folder_path, true)) return fail("Folder path does not exist");
  return collect_listing(folder_path, entries);
}

}  // namespace corvanta
