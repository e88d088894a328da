#pragma once
// Internal to lib/commands. The argument records of the commands and how each is read
// from its JSON value; a value of the wrong type is an error text, never a default.

#include <cstdint>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/result.h"
#include "lib/json/json_reader.h"

namespace corvanta {

struct ProjectPayload {
  std::string name;
  OptText description;
};

struct ViewportPayload {
  int64_t id = 0;
  double zoom = 0.0;
  double pan_x = 0.0;
  double pan_y = 0.0;
  bool grid_visible = true;
};

struct NodesPayload {
  int64_t project_id = 0;
  std::vector<NewNodePayload> nodes;
};

struct TimelineRequest {
  int64_t project_id = 0;
  int64_t root_node_id = 0;
  std::string sort_by;
  std::string direction;
};

struct TreeRequest {
  int64_t project_id = 0;
  int64_t root_node_id = 0;
  std::string direction;
};

Result<ProjectPayload> read_project_payload(const Json& value);
Result<ViewportPayload> read_viewport_payload(const Json& value);
Result<NewNodePayload> read_new_node_payload(const Json& value);
Result<NodesPayload> read_nodes_payload(const Json& value);
Result<TimelineRequest> read_timeline_request(const Json& value);
Result<TreeRequest> read_tree_request(const Json& value);

}  // namespace corvanta
