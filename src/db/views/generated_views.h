#pragma once
// Generated views: timeline and tree layouts made from a folder node, identified by
// their generated tag, and the clearing of a view by that tag.
//
// A generation runs in two steps so that a long walk never holds the write lock: the
// walk step only reads (the folder node, the folder on disk) and must never write; the
// store step, which the caller runs in its write transaction, checks the folder node
// again, removes the previous view and stores the new one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/sqlite/connection.h"
#include "db/files/file_meta.h"
#include "db/records.h"
#include "db/result.h"

namespace corvanta {

constexpr double TIMELINE_STEP = 240.0;
constexpr double TREE_LEVEL_GAP = 180.0;
constexpr double TREE_LEAF_GAP = 220.0;
constexpr double NODE_WIDTH = 200.0;
constexpr double NODE_HEIGHT = 80.0;

Result<TimelineClearResult> clear_generated_tag(Connection& db, int64_t project_id, const std::string& tag);

// --- timeline ---
struct TimelineEntry {
  std::optional<int64_t> created_ms;
  std::optional<int64_t> modified_ms;
  std::string path;  // lossy UTF-8
  // The metadata the walk read, handed to the insert; none when `path` is not the bytes
  // that were read (a name that is not valid UTF-8).
  std::optional<FileStat> facts = std::nullopt;
};

// What the walk step of a timeline read: the sorted entries, or the failure to answer
// once the previous timeline is removed.
struct TimelineWalk {
  int64_t project_id = 0;
  int64_t root_node_id = 0;
  std::string tag;
  std::string direction;
  std::vector<TimelineEntry> entries;
  std::optional<std::string> failure;
};

// Errors: those of the folder node checks, which come before anything else.
Result<TimelineWalk> walk_timeline_view(Connection& db, int64_t project_id, int64_t root_node_id,
                                        const std::string& sort_by, const std::string& direction);
Result<TreeResponse> store_timeline_view(Connection& db, TimelineWalk walk);
// Both steps in one go.
Result<TreeResponse> generate_timeline_view(Connection& db, int64_t project_id, int64_t root_node_id,
                                            const std::string& sort_by, const std::string& direction);
Result<TimelineClearResult> clear_timeline_view(Connection& db, int64_t project_id, int64_t root_node_id);

// --- tree ---
struct TreeEntry {
  std::string path;  // lossy UTF-8
  std::vector<TreeEntry> children;
  std::optional<std::string> label;
  std::optional<std::string> parent_path;
  // As in TimelineEntry; also none for the entry the reading started at.
  std::optional<FileStat> facts = std::nullopt;
};

// What the walk step of a tree read: the tree, or the failure to answer once the
// previous tree is removed (a bad direction, found before the folder is read).
struct TreeWalk {
  int64_t project_id = 0;
  int64_t root_node_id = 0;
  std::string tag;
  std::string direction;
  TreeEntry tree;
  std::optional<std::string> failure;
};

// Errors: those of the folder node checks, which come before anything else.
Result<TreeWalk> walk_tree_view(Connection& db, int64_t project_id, int64_t root_node_id,
                                const std::string& direction);
Result<TreeResponse> store_tree_view(Connection& db, TreeWalk walk);
// Both steps in one go.
Result<TreeResponse> generate_tree_view(Connection& db, int64_t project_id, int64_t root_node_id,
                                        const std::string& direction);
Result<TimelineClearResult> clear_tree_view(Connection& db, int64_t project_id, int64_t root_node_id);

}  // namespace corvanta
