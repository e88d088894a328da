/*
 * Tests the project store: defaults of a new project, ordering by last update, clearing optional
 * texts, answers for ids with no row, how rows are mapped, and deletes that reach a project's
 * nodes and relationships. ProjectsTest gives each test a fresh data home and one connection.
 * Tests call the store functions and, where needed, write rows directly with SQL to reach cases
 * the functions never produce.
 */
#include "db/store/projects.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace corvanta {
namespace {

class ProjectsTest : public ::testing::Test {
 protected:
  testing::DataHome home;
  Connection db = home.connect_or_die();
};

TEST_F(ProjectsTest, NewProjectDefaults) {
  auto project = insert_project(db, "Case", std::string("About it"));
  ASSERT_TRUE(project) << project.error();
  EXPECT_EQ(project->name, "Case");
  EXPECT_EQ(project->description, "About it");
  EXPECT_FALSE(project->notes);
  EXPECT_DOUBLE_EQ(project->zoom, 0.7);
  EXPECT_DOUBLE_EQ(project->pan.x, 0.0);
  EXPECT_DOUBLE_EQ(project->pan.y, 0.0);
  EXPECT_TRUE(project->grid_visible);
  EXPECT_EQ(project->created_at, project->updated_at);
}

TEST_F(ProjectsTest, ViewportSaveMovesProjectToFront) {
  auto first = insert_project(db, "first", std::nullopt);
  auto second = insert_project(db, "second", std::nullopt);
  ASSERT_TRUE(first && second);
  // Give the first project an older time so the order does not hang on one millisecond.
  ASSERT_TRUE(db.exec("UPDATE projects SET updated_at = 1 WHERE name = 'first'"));
  ASSERT_TRUE(db.exec("UPDATE projects SET updated_at = 2 WHERE name = 'second'"));
  // Saving the older project's viewport updates its time, so it moves ahead of second; the
  // arguments after the id are zoom, pan x, pan y and the grid flag.
  ASSERT_TRUE(update_viewport(db, first->id, 1.5, 10, -4.5, false));
  auto list = list_projects(db);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].name, "first");
  EXPECT_DOUBLE_EQ((*list)[0].zoom, 1.5);
  EXPECT_DOUBLE_EQ((*list)[0].pan.y, -4.5);
  EXPECT_FALSE((*list)[0].grid_visible);
}

TEST_F(ProjectsTest, UpdateClearsAbsentDescriptionAndNotes) {
  auto project = insert_project(db, "p", std::string("d"));
  ASSERT_TRUE(update_project(db, project->id, "p", std::string("d"), std::string("n")));
  // Unlike the node notes update, nullopt here clears description and notes instead of keeping
  // them.
  auto cleared = update_project(db, project->id, "q", std::nullopt, std::nullopt);
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->name, "q");
  EXPECT_FALSE(cleared->description);
  EXPECT_FALSE(cleared->notes);
}

TEST_F(ProjectsTest, MissingRows) {
  auto update = update_project(db, 99, "x", std::nullopt, std::nullopt);
  ASSERT_FALSE(update);
  EXPECT_EQ(update.error(), "Project not found");
  // A negative id is just one more id with no row.
  auto viewport = update_viewport(db, -1, 1, 0, 0, true);
  ASSERT_FALSE(viewport);
  EXPECT_EQ(viewport.error(), "Project not found");
  // Deleting a missing project succeeds, and get_project answers with an empty result rather than
  // an error.
  EXPECT_TRUE(delete_project(db, 99));
  auto none = get_project(db, 99);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());
}

TEST_F(ProjectsTest, RowMappingRules) {
  ASSERT_TRUE(db.exec(
      "INSERT INTO projects (name, created_at, updated_at, grid_visible) VALUES ('odd grid', 1, 1, 'yes');"
      "INSERT INTO projects (name, created_at, updated_at, zoom) VALUES ('int zoom', 1, 2, 2);"));
  // Listing is by update time, newest first, so int zoom with time 2 comes before odd grid with
  // time 1.
  auto list = list_projects(db);
  ASSERT_TRUE(list) << list.error();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_DOUBLE_EQ((*list)[0].zoom, 2.0);    // an INTEGER reads as a double
  EXPECT_TRUE((*list)[1].grid_visible);      // unreadable flag shows the grid

  // A name stored as a blob fails the whole list; the CAST below stores readable bytes, still as a
  // blob, and fails the same way, so the storage type alone is refused.
  ASSERT_TRUE(db.exec("INSERT INTO projects (name, created_at, updated_at) VALUES (X'FF', 1, 3)"));
  auto broken = list_projects(db);
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().rfind("Failed to collect projects: ", 0), 0u) << broken.error();
  ASSERT_TRUE(db.exec("UPDATE projects SET name = CAST('ok' AS BLOB) WHERE updated_at = 3"));
  auto wrong_type = list_projects(db);
  ASSERT_FALSE(wrong_type);
  EXPECT_EQ(wrong_type.error().rfind("Failed to collect projects: ", 0), 0u);
}

TEST_F(ProjectsTest, DeleteCascadesToNodesAndRelationships) {
  auto project = insert_project(db, "p", std::nullopt);
  std::string id = std::to_string(project->id);
  // Two nodes and one relationship, from the lower node id to the higher, are written directly for
  // the project.
  ASSERT_TRUE(db.exec(("INSERT INTO nodes (project_id, file_name, file_path, created_at, updated_at) VALUES (" + id +
                       ", 'a', '/a', 1, 1), (" + id + ", 'b', '/b', 1, 1);"
                       "INSERT INTO relationships (project_id, source_id, target_id, type, created_at, updated_at) "
                       "SELECT " + id + ", min(id), max(id), '', 1, 1 FROM nodes;")
                          .c_str()));
  ASSERT_TRUE(delete_project(db, project->id));
  auto count = db.prepare("SELECT (SELECT count(*) FROM nodes) + (SELECT count(*) FROM relationships)");
  ASSERT_EQ(count->step(), SQLITE_ROW);
  // Nodes and relationships summed must count 0 after the project is deleted.
  EXPECT_EQ(sqlite3_column_int(count->raw(), 0), 0);
}

}  // namespace
}  // namespace corvanta
