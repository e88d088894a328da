/*
 * Compares records built in memory with what get_node and get_relationship read back, one field at
 * a time, so a mismatch names its field. Real-valued fields go through expect_same_real. The two
 * list helpers look up each record by id and stop checking a record when its read fails or finds
 * no row.
 */
#pragma once
// Field-by-field comparison of records with what reading their row gives, for records
// the store builds without reading the row back. Zeros are compared with their sign,
// since -0.0 and 0.0 are written differently in an answer.

#include <gtest/gtest.h>

#include <cmath>

#include "db/store/nodes.h"
#include "db/store/relationships.h"

namespace corvanta::testing {

// EXPECT_EQ alone passes -0.0 against 0.0, because they compare equal; signbit tells them apart.
// With built -0.0 and stored 0.0, the first check passes and the second fails.
inline void expect_same_real(double built, double stored, const char* field) {
  EXPECT_EQ(built, stored) << field;
  EXPECT_EQ(std::signbit(built), std::signbit(stored)) << field << " sign";
}

inline void expect_same_node(const FileNode& built, const FileNode& stored) {
  EXPECT_EQ(built.id, stored.id);
  EXPECT_EQ(built.project_id, stored.project_id);
  EXPECT_EQ(built.display_name, stored.display_name);
  EXPECT_EQ(built.file_name, stored.file_name);
  EXPECT_EQ(built.file_path, stored.file_path);
  EXPECT_EQ(built.file_type, stored.file_type);
  EXPECT_EQ(built.file_size, stored.file_size);
  EXPECT_EQ(built.modified_at, stored.modified_at);
  EXPECT_EQ(built.parent_folder, stored.parent_folder);
  EXPECT_EQ(built.bookmark, stored.bookmark);
  EXPECT_EQ(built.notes, stored.notes);
  EXPECT_EQ(built.tags, stored.tags);
  EXPECT_EQ(built.generated_tag, stored.generated_tag);
  expect_same_real(built.pos_x, stored.pos_x, "pos_x");
  expect_same_real(built.pos_y, stored.pos_y, "pos_y");
  expect_same_real(built.rotation, stored.rotation, "rotation");
  EXPECT_EQ(built.created_at, stored.created_at);
  EXPECT_EQ(built.updated_at, stored.updated_at);
  EXPECT_EQ(built.missing, stored.missing);
}

// The control point and the endpoint offsets are reals and also compare by sign; the rest compare
// with ==.
inline void expect_same_relationship(const Relationship& built, const Relationship& stored) {
  EXPECT_EQ(built.id, stored.id);
  EXPECT_EQ(built.project_id, stored.project_id);
  EXPECT_EQ(built.source_id, stored.source_id);
  EXPECT_EQ(built.target_id, stored.target_id);
  EXPECT_EQ(built.type, stored.type);
  EXPECT_EQ(built.bidirectional, stored.bidirectional);
  expect_same_real(built.control_x, stored.control_x, "control_x");
  expect_same_real(built.control_y, stored.control_y, "control_y");
  expect_same_real(built.start_dx, stored.start_dx, "start_dx");
  expect_same_real(built.start_dy, stored.start_dy, "start_dy");
  expect_same_real(built.end_dx, stored.end_dx, "end_dx");
  expect_same_real(built.end_dy, stored.end_dy, "end_dy");
  EXPECT_EQ(built.generated_tag, stored.generated_tag);
  EXPECT_EQ(built.created_at, stored.created_at);
  EXPECT_EQ(built.updated_at, stored.updated_at);
}

// Every node as its row reads now.
inline void expect_nodes_as_stored(Connection& db, const std::vector<FileNode>& nodes) {
  // SCOPED_TRACE labels failures with the node's path; an ASSERT failing inside the loop returns
  // from the whole function, so later nodes go unchecked.
  for (const FileNode& node : nodes) {
    SCOPED_TRACE(node.file_path);
    auto stored = get_node(db, node.id);
    ASSERT_TRUE(stored.ok()) << stored.error();
    ASSERT_TRUE(stored->has_value());
    expect_same_node(node, **stored);
  }
}

// Works as expect_nodes_as_stored does, with failures labelled by relationship id.
inline void expect_relationships_as_stored(Connection& db, const std::vector<Relationship>& relationships) {
  for (const Relationship& relationship : relationships) {
    SCOPED_TRACE(relationship.id);
    auto stored = get_relationship(db, relationship.id);
    ASSERT_TRUE(stored.ok()) << stored.error();
    ASSERT_TRUE(stored->has_value());
    expect_same_relationship(relationship, **stored);
  }
}

}  // namespace corvanta::testing
