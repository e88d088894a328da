/*
 * Tests the relationship store functions (insert, prepared insert, get, list, update and delete)
 * against a real database opened from a temporary data home. The fixture creates one project and
 * two nodes, a and b, in SetUp. `arrow` builds a NewRelationship between them with fixed control_x
 * and start_dy, so values read back can be checked against known numbers. Some tests edit rows
 * directly with SQL to force created_at order or to store unreadable column values, then check how
 * the readers respond.
 */
#include "db/store/relationships.h"

#include <gtest/gtest.h>

#include "db/store/nodes.h"
#include "db/store/projects.h"
#include "support/stored_records.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

class RelationshipsTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so home must come before db, and db before
  // project_id, because each initializer uses the one above it.
  testing::DataHome home;
  Connection db = home.connect_or_die();
  // Dereferences the insert result directly, so the fixture assumes that creating the project
  // succeeds.
  int64_t project_id = insert_project(db, "p", std::nullopt)->id;
  int64_t a = 0, b = 0;

  void SetUp() override {
    std::string id = std::to_string(project_id);
    // One statement inserts both nodes, and their ids are taken from the last rowid afterwards.
    ASSERT_TRUE(db.exec(("INSERT INTO nodes (project_id, file_name, file_path, created_at, updated_at) VALUES (" +
                         id + ", 'a', '/a', 1, 1), (" + id + ", 'b', '/b', 1, 1)")
                            .c_str()));
    // This relies on the two rows of one multi-row insert getting consecutive rowids, so a is the
    // last rowid minus one and b is the last rowid.
    a = db.last_insert_rowid() - 1;
    b = db.last_insert_rowid();
  }

  // Only the ends, the label and two geometry values are set; every other field keeps the
  // NewRelationship default, which lets other tests check those fields separately.
  NewRelationship arrow(int64_t from, int64_t to, const std::string& label) {
    NewRelationship r;
    r.project_id = project_id;
    r.source_id = from;
    r.target_id = to;
    r.type = label;
    r.control_x = 1.5;
    r.start_dy = -2;
    return r;
  }
};

TEST_F(RelationshipsTest, InsertReadsBackAndListsOldestFirst) {
  auto first = insert_relationship(db, arrow(a, b, "Draft of"));
  auto second = insert_relationship(db, arrow(b, a, "Response to"));
  ASSERT_TRUE(first && second) << first.error();
  EXPECT_EQ(first->type, "Draft of");
  EXPECT_DOUBLE_EQ(first->control_x, 1.5);
  EXPECT_DOUBLE_EQ(first->start_dy, -2);
  EXPECT_FALSE(first->generated_tag);
  // Distinct created_at values (5, then 9) make the oldest-first order testable without depending
  // on how fast the two inserts run.
  ASSERT_TRUE(db.exec(("UPDATE relationships SET created_at = 5 WHERE id = " + std::to_string(first->id)).c_str()));
  ASSERT_TRUE(db.exec(("UPDATE relationships SET created_at = 9 WHERE id = " + std::to_string(second->id)).c_str()));
  auto list = list_relationships(db, project_id);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].id, first->id);
}

// Each case goes through both the one-off insert and the prepared statement, and both results must
// equal what their rows read back. The cases include negative zeros, 1e-300, an empty label, a
// generated tag and the bidirectional flag.
TEST_F(RelationshipsTest, InsertedRelationshipsAreWhatTheirRowsReadBack) {
  NewRelationship zeros = arrow(a, b, "");
  zeros.control_x = -0.0;
  zeros.start_dx = -0.0;
  zeros.end_dy = -0.0;
  NewRelationship generated = arrow(b, a, "Draft of");
  generated.bidirectional = true;
  generated.generated_tag = "timeline://1::/x";
  generated.end_dx = 1e-300;
  // The statement is prepared once and reused for all three inserts in the loop below.
  auto insert = prepare_relationship_insert(db);
  ASSERT_TRUE(insert) << insert.error();
  for (const NewRelationship& r : {arrow(a, b, "Response to"), zeros, generated}) {
    SCOPED_TRACE(r.type);
    auto one = insert_relationship(db, r);
    auto prepared = insert_relationship(db, *insert, r);
    ASSERT_TRUE(one && prepared) << (one ? prepared.error() : one.error());
    testing::expect_relationships_as_stored(db, {*one, *prepared});
  }

  // A label the readers refuse fails the insert exactly as reading the row does.
  auto refused = insert_relationship(db, arrow(a, b, "bad \xff"));
  ASSERT_FALSE(refused);
  // The latest rowid is read back after the refused insert, and its error text must equal the
  // insert's error.
  auto stored = get_relationship(db, db.last_insert_rowid());
  ASSERT_FALSE(stored);
  EXPECT_EQ(refused.error(), stored.error());
}

TEST_F(RelationshipsTest, UpdateWritesOnlyGivenValues) {
  auto r = *insert_relationship(db, arrow(a, b, "Draft of"));
  // An empty change set writes nothing and returns the row as it is.
  auto untouched = update_relationship(db, r.id, {});
  ASSERT_TRUE(untouched);
  EXPECT_EQ(untouched->type, "Draft of");
  EXPECT_DOUBLE_EQ(untouched->control_x, 1.5);

  RelationshipChanges changes;
  // An empty string counts as a given value, so the label is overwritten with "" and not left
  // alone.
  changes.type = "";
  changes.bidirectional = true;
  changes.end_dx = 7;
  auto changed = update_relationship(db, r.id, changes);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->type, "");
  EXPECT_TRUE(changed->bidirectional);
  EXPECT_DOUBLE_EQ(changed->end_dx, 7);
  // start_dy was not in the changes, so it keeps the -2 set by arrow.
  EXPECT_DOUBLE_EQ(changed->start_dy, -2);

  // Updating an unknown id fails with a fixed message, while deleting an unknown id is reported as
  // success.
  EXPECT_EQ(update_relationship(db, 999, changes).error(), "Relationship not found");
  EXPECT_TRUE(delete_relationship(db, 999));
}

TEST_F(RelationshipsTest, UnknownEndFailsThroughForeignKey) {
  // Node 12345 does not exist, so the database's foreign key check refuses the row, and the list
  // below confirms that nothing was stored.
  auto result = insert_relationship(db, arrow(a, 12345, ""));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Failed to insert relationship: FOREIGN KEY constraint failed");
  EXPECT_TRUE(list_relationships(db, project_id)->empty());
}

TEST_F(RelationshipsTest, UnreadableAnchorsReadAsZero) {
  auto r = *insert_relationship(db, arrow(a, b, ""));
  // A text value and a blob are written into two numeric anchor columns to see how the reader
  // copes.
  ASSERT_TRUE(db.exec(("UPDATE relationships SET start_dy = 'x', end_dy = X'01' WHERE id = " + std::to_string(r.id))
                          .c_str()));
  auto read = get_relationship(db, r.id);
  ASSERT_TRUE(read) << read.error();
  // Unreadable anchor values read as 0.0 instead of failing the fetch.
  EXPECT_DOUBLE_EQ((*read)->start_dy, 0.0);
  // Without a WHERE clause this changes every row, and here there is only the one.
  ASSERT_TRUE(db.exec("UPDATE relationships SET control_x = 'x'"));
  // An unreadable control_x does fail the fetch. The rfind call at position 0 checks that the
  // error starts with the given prefix.
  EXPECT_EQ(get_relationship(db, r.id).error().rfind("Failed to fetch relationship: ", 0), 0u);
}

}  // namespace
}  // namespace corvanta
