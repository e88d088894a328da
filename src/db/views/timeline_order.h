#pragma once
// Internal to db/views. The order of a timeline: by creation or modification time,
// ties by path bytes, so the same folder always gives the same order.

#include <string>
#include <vector>

#include "db/views/generated_views.h"

namespace corvanta {

// "created" (any letter case) sorts by creation time, falling back to the modification
// time; every other text sorts by modification time, falling back to the creation
// time. Entries without either time come last; equal times are ordered by path bytes.
void sort_timeline_entries(std::vector<TimelineEntry>& entries, const std::string& sort_by);

}  // namespace corvanta
