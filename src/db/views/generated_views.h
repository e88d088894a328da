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

Status collect_timeline_entries(const std::string& folder_path, std::vector<TimelineEntry>& entries);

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

TreeEntry read_tree(const std::string& path);
size_t subtree_width(const TreeEntry& entry);
void layout_tree(const TreeEntry& entry, size_t depth, std::vector<LayoutEntry>& out, double breadth_offset);
// Visits the entries in the order of layout_tree with the offsets it gives them, for a
// caller that needs no LayoutEntry records; layout_tree records each visit.
using LayoutVisit = std::function<void(const TreeEntry& entry, double depth_offset, double breadth_offset)>;
void visit_layout(const TreeEntry& entry, size_t depth, double breadth_offset, const LayoutVisit& visit);
Result<std::vector<PositionedEntry>> convert_layouts(const std::vector<LayoutEntry>& layouts, const std::string& direction,
                                                     double depth_origin, double breadth_origin);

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
