/*
 * Sorts timeline entries in place. Each entry's key is the chosen time, or failing that the other
 * time, or failing that the largest int64, so entries with no time go last. Equal keys fall back
 * to a byte-wise path comparison.
 */
#include "db/views/timeline_order.h"

#include <algorithm>
#include <limits>

#include "db/files/path_facts.h"

namespace corvanta {

void sort_timeline_entries(std::vector<TimelineEntry>& entries, const std::string& sort_by) {
  const bool by_created = unicode_lower(sort_by) == "created";
  constexpr int64_t kNoTime = std::numeric_limits<int64_t>::max();
  auto key = [by_created](const TimelineEntry& entry) {
    const auto& first = by_created ? entry.created_ms : entry.modified_ms;
    const auto& second = by_created ? entry.modified_ms : entry.created_ms;
    // For example, sorting by "created" an entry with no creation time and modified_ms 500 gives
    // key 500.
    return first ? *first : second ? *second : kNoTime;
  };
  std::stable_sort(entries.begin(), entries.end(), [&key](const TimelineEntry& a, const TimelineEntry& b) {
    int64_t ka = key(a);
    int64_t kb = key(b);
    if (ka != kb) return ka < kb;
    return a.path < b.path;  // byte-wise; a prefix sorts first
  });
}

}  // namespace corvanta
