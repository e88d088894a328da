#pragma once
// Internal to db/views: the reading of a folder for a view, the walk step's only contact
// with the disk. Names starting with "." and symbolic links are left out; a walk only
// reads, never writes or follows a link, and never touches the store.

#include <string>
#include <vector>

#include "db/result.h"
#include "db/views/generated_views.h"

namespace corvanta {

// Every entry below the folder, each folder listed before its contents.
Status collect_timeline_entries(const std::string& folder_path, std::vector<TimelineEntry>& entries);

// The folder's hierarchy; what cannot be read is labelled, never left out.
TreeEntry read_tree(const std::string& path);

}  // namespace corvanta
