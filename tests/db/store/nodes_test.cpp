/*
 * Tests the node store: inserting nodes for files and folders, the facts derived from each path,
 * how unreadable paths are handled, reading rows back, listing, and the updates and deletes. The
 * NodesTest fixture gives each test a data home, a temporary folder for real files, a connection
 * and one project. Tests create files, call the store functions on that connection, and compare
 * the returned FileNode values with what the rows hold, often through
 * testing::expect_nodes_as_stored.
 */
#include "db/store/nodes.h"

#include <gtest/gtest.h>

#include "db/store/projects.h"
#include "db/store/relationships.h"
#include "support/stored_records.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

// Members initialize in declaration order: the data home exists before the connection opens, and
// the project is inserted on that connection, so reordering them breaks setup.
class NodesTest : public ::testing::Test {
 protected:
  testing::DataHome home;
  testing::TempDir files;
  Connection db = home.connect_or_die();
  int64_t project_id = insert_project(db, "p", std::nullopt)->id;

  // A payload with only path and position set; tests fill in display name, notes, tags or
  // generated tag as a case needs.
  NewNodePayload payload(const std::string& path, double x = 0, double y = 0) {
    NewNodePayload p;
    p.path = path;
    p.pos_x = x;
    p.pos_y = y;
    return p;
  }

  // Row count of a table, read from the first column of the single result row.
  int64_t count(const char* table) {
    auto stmt = db.prepare(std::string("SELECT count(*) FROM ") + table);
    stmt->step();
    return sqlite3_column_int64(stmt->raw(), 0);
  }
};

TEST_F(NodesTest, InsertDerivesFactsInPayloadOrder) {
  testing::make_dir(files / "tmp");
  testing::write_file(files / "tmp/report.final.pdf", "abc");
  testing::set_mtime_ms(files / "tmp/report.final.pdf", 42000);
  // A folder payload with an empty display name, notes and tags.
  auto with_name = payload(files / "tmp", 5, 6);
  with_name.display_name = "";
  with_name.notes = "n";
  with_name.tags = "a,b";
  // Results come back in payload order, with the file first.
  auto nodes = insert_nodes(db, project_id, {payload(files / "tmp/report.final.pdf", 1, 2), with_name});
  ASSERT_TRUE(nodes) << nodes.error();
  ASSERT_EQ(nodes->size(), 2u);
  const FileNode& file = (*nodes)[0];
  EXPECT_EQ(file.file_name, "report.final.pdf");
  EXPECT_EQ(file.display_name, "report.final.pdf");
  // report.final.pdf gives PDF, so only the text after the last dot names the type, in capitals,
  // while file name and display name keep the whole name.
  EXPECT_EQ(file.file_type, "PDF");
  // The parent folder is the name of the containing folder, not its full path.
  EXPECT_EQ(file.parent_folder, "tmp");
  // Size is the three bytes of "abc", and modified_at is the 42000 ms set above.
  EXPECT_EQ(file.file_size, 3);
  EXPECT_EQ(file.modified_at, 42000);
  EXPECT_FALSE(file.bookmark);
  EXPECT_FALSE(file.generated_tag);
  EXPECT_DOUBLE_EQ(file.pos_x, 1);
  EXPECT_DOUBLE_EQ(file.rotation, 0);
  EXPECT_EQ(file.created_at, file.updated_at);
  const FileNode& folder = (*nodes)[1];
  // A folder is typed FOLDER with size 0, and an empty display name stays empty rather than
  // falling back to the file name.
  EXPECT_EQ(folder.file_type, "FOLDER");
  EXPECT_EQ(folder.file_size, 0);
  EXPECT_EQ(folder.display_name, "");
  EXPECT_EQ(folder.notes, "n");
  EXPECT_EQ(folder.tags, "a,b");
}

TEST_F(NodesTest, UnreadablePathFailsUserNodeButKeepsEarlierOnes) {
  testing::write_file(files / "ok.txt");
  // The first path exists and the second does not.
  auto result = insert_nodes(db, project_id, {payload(files / "ok.txt"), payload(files / "gone.txt")});
  ASSERT_FALSE(result);
  // The error carries the system's message for the missing file, and a count of 1 shows that the
  // node stored before the failure is kept.
  EXPECT_EQ(result.error(), "Failed to read file metadata: No such file or directory");
  EXPECT_EQ(count("nodes"), 1);
}

TEST_F(NodesTest, GeneratedNodeOfUnreadablePathIsStoredAsUnreadable) {
  auto missing = payload(files / "sub/gone.txt");
  // With a generated tag set, a path that cannot be read is stored instead of failing the insert.
  missing.generated_tag = "tree://1::/x";
  auto nameless = payload(files / "sub/..");
  nameless.generated_tag = "tree://1::/x";
  auto nodes = insert_nodes(db, project_id, {missing, nameless});
  ASSERT_TRUE(nodes) << nodes.error();
  ASSERT_EQ(nodes->size(), 2u);
  EXPECT_EQ((*nodes)[0].file_name, "gone.txt");
  // Name and parent still come from the path text, while type, size and time take fixed values.
  EXPECT_EQ((*nodes)[0].file_type, "UNREADABLE");
  EXPECT_EQ((*nodes)[0].parent_folder, "sub");
  EXPECT_EQ((*nodes)[0].file_size, 0);
  EXPECT_EQ((*nodes)[0].modified_at, 0);
  // A path ending in .. has no last component, so its name falls back to Unknown.
  EXPECT_EQ((*nodes)[1].file_name, "Unknown");
}

TEST_F(NodesTest, InsertedNodesAreWhatTheirRowsReadBack) {
  testing::make_dir(files / "tmp");
  testing::write_file(files / "tmp/report.final.pdf", "abc");
  testing::write_file(files / "tmp/stra\u00dfe.t\u00e4r", "four");
  testing::write_file(files / "tmp/plain");
  struct Case {
    const char* name;
    std::string path;
    double x, y;
    OptText display_name, generated_tag, notes, tags;
  };
  // Cases cover positions of -0.0 and 1e300, a non-ASCII name, an empty display name, and texts
  // the row readers may refuse.
  const std::vector<Case> cases = {
      {"file", files / "tmp/report.final.pdf", 1.25, -7.5, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"folder with texts", files / "tmp", 0, 0, std::string(""), std::nullopt, std::string("n"), std::string("a,b")},
      {"negative zeros", files / "tmp/plain", -0.0, -0.0, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"unicode name", files / "tmp/stra\u00dfe.t\u00e4r", 1e300, -3, std::nullopt, std::string("tree://1::/x"),
       std::nullopt, std::nullopt},
      {"unreadable view entry", files / "tmp/gone", 2, 3, std::string("gone (unreadable)"),
       std::string("tree://1::/x"), std::nullopt, std::nullopt},
      {"notes that read back as none", files / "tmp/plain", 0, 0, std::nullopt, std::nullopt,
       std::string("bad \xff"), std::string("ok")},
      {"path that is not UTF-8", files / "tmp/\xfe", 0, 0, std::nullopt, std::string("tree://1::/x"), std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = payload(c.path, c.x, c.y);
    p.display_name = c.display_name;
    p.generated_tag = c.generated_tag;
    p.notes = c.notes;
    p.tags = c.tags;
    auto nodes = insert_nodes(db, project_id, {p});
    // When the insert fails, last_insert_rowid still names the row it wrote, and get_node on that
    // row must fail with the same message.
    if (!nodes) {
      // A row the readers refuse fails the insert exactly as reading it does.
      auto stored = get_node(db, db.last_insert_rowid());
      ASSERT_FALSE(stored);
      EXPECT_EQ(nodes.error(), stored.error());
      continue;
    }
    ASSERT_EQ(nodes->size(), 1u);
    // Otherwise the returned node must equal its row as read back.
    testing::expect_nodes_as_stored(db, *nodes);
  }
}

TEST_F(NodesTest, HandedOverFactsGiveWhatReadingThePathGives) {
  testing::make_dir(files / "sub");
  testing::write_file(files / "sub/data.csv", "1,2,3");
  testing::set_mtime_ms(files / "sub/data.csv", 123456);
  // Runs once for a file and once for a folder.
  for (const std::string& path : {files / "sub/data.csv", files / "sub"}) {
    SCOPED_TRACE(path);
    // Facts read ahead of time, with false as the second argument, are handed to the second
    // insert, while the first insert reads the path itself.
    auto facts = stat_path(path, false);
    ASSERT_TRUE(facts) << facts.error();
    auto read_here = insert_nodes(db, project_id, {payload(path)});
    auto handed = insert_nodes(db, project_id, {payload(path)}, {*facts});
    ASSERT_TRUE(read_here && handed);
    const FileNode& a = (*read_here)[0];
    const FileNode& b = (*handed)[0];
    // std::tie compares the derived fields one by one, so any field the two routes derive
    // differently shows up here.
    EXPECT_EQ(std::tie(a.file_name, a.file_type, a.file_size, a.modified_at, a.parent_folder, a.display_name),
              std::tie(b.file_name, b.file_type, b.file_size, b.modified_at, b.parent_folder, b.display_name));
    testing::expect_nodes_as_stored(db, *handed);
  }
}

TEST_F(NodesTest, ListFlagsMissingFilesOnlyThere) {
  testing::write_file(files / "a.txt");
  auto nodes = insert_nodes(db, project_id, {payload(files / "a.txt")});
  ASSERT_TRUE(nodes);
  std::remove((files / "a.txt").c_str());
  auto listed = list_nodes(db, project_id);
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  // list_nodes checks the disk and flags the removed file as missing.
  EXPECT_TRUE((*listed)[0].missing);
  auto renamed = rename_node(db, (*nodes)[0].id, "new");
  ASSERT_TRUE(renamed);
  // rename_node's answer reports the node as not missing though its file is gone, so only listing
  // checks the disk.
  EXPECT_FALSE(renamed->missing);
  EXPECT_EQ(renamed->display_name, "new");
}

TEST_F(NodesTest, ListIsMostRecentlyUpdatedFirst) {
  testing::write_file(files / "a");
  testing::write_file(files / "b");
  auto nodes = insert_nodes(db, project_id, {payload(files / "a"), payload(files / "b")});
  // Both rows get time 10, then the first gets 20, so the order does not depend on the insert's
  // millisecond; newest first puts the first node at the front.
  ASSERT_TRUE(db.exec("UPDATE nodes SET updated_at = 10"));
  ASSERT_TRUE(db.exec(("UPDATE nodes SET updated_at = 20 WHERE id = " + std::to_string((*nodes)[0].id)).c_str()));
  auto listed = list_nodes(db, project_id);
  ASSERT_TRUE(listed);
  EXPECT_EQ((*listed)[0].id, (*nodes)[0].id);
}

TEST_F(NodesTest, NotesAndTagsKeepWhatIsNotGiven) {
  testing::write_file(files / "a");
  auto node = (*insert_nodes(db, project_id, {payload(files / "a")}))[0];
  auto both = update_node_notes_tags(db, node.id, std::string("n1"), std::string("t1"));
  ASSERT_TRUE(both);
  // nullopt leaves the notes as they were, and only the tags change.
  auto only_tags = update_node_notes_tags(db, node.id, std::nullopt, std::string("t2"));
  ASSERT_TRUE(only_tags);
  EXPECT_EQ(only_tags->notes, "n1");
  EXPECT_EQ(only_tags->tags, "t2");
  // An empty string is a value and replaces the notes, unlike nullopt.
  auto empty_notes = update_node_notes_tags(db, node.id, std::string(""), std::nullopt);
  EXPECT_EQ(empty_notes->notes, "");
  EXPECT_EQ(empty_notes->tags, "t2");
}

TEST_F(NodesTest, MissingRowsAndDeletes) {
  // Id 77 has no row: each update reports Node not found, while deleting it still succeeds.
  EXPECT_EQ(update_node_position(db, 77, 1, 2).error(), "Node not found");
  EXPECT_EQ(rename_node(db, 77, "x").error(), "Node not found");
  EXPECT_EQ(update_node_notes_tags(db, 77, std::nullopt, std::nullopt).error(), "Node not found");
  EXPECT_TRUE(delete_node(db, 77));

  testing::write_file(files / "a");
  testing::write_file(files / "b");
  auto nodes = *insert_nodes(db, project_id, {payload(files / "a"), payload(files / "b")});
  ASSERT_TRUE(update_node_position(db, nodes[0].id, 35, 70));
  EXPECT_DOUBLE_EQ((*get_node(db, nodes[0].id))->pos_y, 70);
  NewRelationship r;
  r.project_id = project_id;
  r.source_id = nodes[0].id;
  r.target_id = nodes[1].id;
  ASSERT_TRUE(insert_relationship(db, r));
  // Deleting the target node also removes the relationship that points at it.
  ASSERT_TRUE(delete_node(db, nodes[1].id));
  EXPECT_EQ(count("relationships"), 0);
}

TEST_F(NodesTest, RowMappingIsLenientOnlyForLaterColumns) {
  std::string id = std::to_string(project_id);
  // Notes and tags are written as blobs and rotation as text, types the row readers do not expect,
  // and the path does not exist.
  ASSERT_TRUE(db.exec(("INSERT INTO nodes (project_id, file_name, file_path, notes, tags, rotation, created_at, "
                       "updated_at) VALUES (" + id + ", 'a', '/nowhere/a', X'00', X'01', 'spin', 1, 1)")
                          .c_str()));
  auto listed = list_nodes(db, project_id);
  ASSERT_TRUE(listed) << listed.error();
  // These later columns are read leniently: notes and tags come back absent, rotation as 0, and
  // the node is flagged missing.
  EXPECT_FALSE((*listed)[0].notes);
  EXPECT_FALSE((*listed)[0].tags);
  EXPECT_DOUBLE_EQ((*listed)[0].rotation, 0.0);
  EXPECT_TRUE((*listed)[0].missing);

  // A wrong type in pos_x is not tolerated, and the whole list fails with the collect prefix.
  ASSERT_TRUE(db.exec("UPDATE nodes SET pos_x = 'left'"));
  auto broken = list_nodes(db, project_id);
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().rfind("Failed to collect nodes: ", 0), 0u) << broken.error();
}

}  // namespace
}  // namespace corvanta
