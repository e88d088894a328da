/*
 * Gives each test a fresh data home, a connection and one project, and SetUp also creates the
 * files folder. The helpers default to that project's id. Each store helper reports failure
 * through a non-fatal EXPECT and returns a default-constructed value, so the test continues. Id
 * lists come back sorted, so comparisons do not depend on store order. The tag helpers build, from
 * the project id and the files path, the strings that tests compare generated_tag against.
 */
#pragma once
// What the generated view tests share: a project to generate into, the store calls that
// set a case up, and the example folder the tree cases read.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "db/store/nodes.h"
#include "db/store/projects.h"
#include "db/store/relationships.h"
#include "db/views/generated_views.h"
#include "support/test_support.h"

namespace corvanta::testing {

// A data home with one project and a folder "files" in it (created, left empty), and
// the store calls the view tests set up with.
class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    make_dir(files);
    auto project = insert_project(db, "Case", std::nullopt);
    // ASSERT here only returns from SetUp, so a failed insert leaves project_id at 0.
    ASSERT_TRUE(project.ok()) << project.error();
    project_id = project->id;
  }

  FileNode add_node(const std::string& path, double x = 0, double y = 0, OptText tag = std::nullopt,
                    int64_t in_project = 0) {
    NewNodePayload payload;
    payload.path = path;
    payload.pos_x = x;
    payload.pos_y = y;
    payload.generated_tag = std::move(tag);
    // An in_project of 0 selects the fixture's project, so a project with id 0 can never be
    // targeted explicitly.
    auto nodes = insert_nodes(db, in_project ? in_project : project_id, {payload});
    EXPECT_TRUE(nodes.ok()) << nodes.error();
    // If the store fails or returns no rows, this is a default FileNode rather than a crash.
    return nodes.ok() && !nodes->empty() ? nodes->front() : FileNode{};
  }

  Relationship add_relationship(int64_t source, int64_t target, OptText tag = std::nullopt) {
    NewRelationship link;
    link.project_id = project_id;
    link.source_id = source;
    link.target_id = target;
    // The fixed non-empty type sets these hand-made links apart from view links, which
    // expect_plain_view_link requires to have an empty type.
    link.type = "Response to";
    link.generated_tag = std::move(tag);
    auto stored = insert_relationship(db, link);
    EXPECT_TRUE(stored.ok()) << stored.error();
    return stored.ok() ? *stored : Relationship{};
  }

  std::vector<int64_t> node_ids_with_tag(const std::string& tag, int64_t in_project = 0) {
    auto nodes = list_nodes(db, in_project ? in_project : project_id);
    EXPECT_TRUE(nodes.ok()) << nodes.error();
    std::vector<int64_t> ids;
    if (nodes.ok()) {
      for (const auto& node : *nodes) {
        // Nodes without a tag never match.
        if (node.generated_tag == tag) ids.push_back(node.id);
      }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  std::vector<Relationship> all_relationships() {
    auto list = list_relationships(db, project_id);
    EXPECT_TRUE(list.ok()) << list.error();
    return list.ok() ? *list : std::vector<Relationship>{};
  }

  std::string timeline_tag() const { return "timeline://" + std::to_string(project_id) + "::" + files; }
  std::string tree_tag() const { return "tree://" + std::to_string(project_id) + "::" + files; }

  // Declaration order matters: home is initialized before db and files, which both read from it.
  DataHome home;
  Connection db{home.connect_or_die()};
  std::string files = home.dir() / "files";
  int64_t project_id = 0;
};

inline std::vector<int64_t> sorted(std::vector<int64_t> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

inline std::vector<int64_t> ids_of(const std::vector<FileNode>& nodes) {
  std::vector<int64_t> ids;
  for (const auto& node : nodes) ids.push_back(node.id);
  return sorted(ids);
}

inline std::vector<int64_t> ids_of(const std::vector<Relationship>& relationships) {
  std::vector<int64_t> ids;
  for (const auto& relationship : relationships) ids.push_back(relationship.id);
  return sorted(ids);
}

inline const FileNode& node_with_path(const std::vector<FileNode>& nodes, const std::string& path) {
  auto found = std::find_if(nodes.begin(), nodes.end(), [&](const FileNode& n) { return n.file_path == path; });
  // Throwing avoids returning a reference to nothing when the path is absent.
  if (found == nodes.end()) throw std::runtime_error("no node for " + path);
  return *found;
}

inline void expect_plain_view_link(const Relationship& link, const std::string& tag) {
  EXPECT_EQ(link.type, "");
  EXPECT_FALSE(link.bidirectional);
  EXPECT_EQ(link.generated_tag, tag);
  // All six curve and endpoint offsets must be exactly zero.
  for (double value : {link.control_x, link.control_y, link.start_dx, link.start_dy, link.end_dx, link.end_dy}) {
    EXPECT_EQ(value, 0.0);
  }
}

// files: A (file), B (folder with B1, B2), C (file); listing order is the system's.
inline void make_example_folder(const std::string& files) {
  write_file(files + "/A");
  make_dir(files + "/B");
  write_file(files + "/B/B1");
  write_file(files + "/B/B2");
  write_file(files + "/C");
}

}  // namespace corvanta::testing
