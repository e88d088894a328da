#pragma once
// The project store: projects with their notes and saved viewport. Deleting a project
// removes its nodes and relationships with it, never leaves them behind.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/sqlite/connection.h"
#include "db/records.h"
#include "db/result.h"

namespace corvanta {

Result<std::vector<Project>> list_projects(Connection& db);
Result<Project> insert_project(Connection& db, const std::string& name, const OptText& description);
Result<Project> update_project(Connection& db, int64_t id, const std::string& name, const OptText& description,
                               const OptText& notes);
Status delete_project(Connection& db, int64_t id);
Status update_viewport(Connection& db, int64_t id, double zoom, double pan_x, double pan_y, bool grid_visible);
Result<std::optional<Project>> get_project(Connection& db, int64_t id);

}  // namespace corvanta
