/*
 * Tests handle_command, which takes a command name and its JSON argument text and returns a
 * CommandAnswer whose kind is Ok, Error or UnknownCommand, together with a text. Each fixture test
 * runs against a fresh data home and temporary folder. The helpers expect Ok or Error and return
 * the parsed answer or the error text. The tests pin down unknown names, the wording of argument
 * errors, UTF-8 safety of error texts, project, node, relationship and preference commands, view
 * generation, and the quit and saves-flushed hooks. Many of them also check that a failing call
 * left no database file behind. Death tests check out-of-memory handling and quitting without a
 * requester.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "db/files/path_facts.h"
#include "lib/commands/commands.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

using nlohmann::json;

class CommandTableTest : public ::testing::Test {
 protected:
  testing::DataHome home;
  testing::TempDir files;

  // Returns null json when the kind is not Ok, so the failing expectation is what gets reported
  // rather than a parse of error text.
  json ok(std::string_view name, const std::string& args) {
    CommandAnswer answer = handle_command(name, args);
    EXPECT_EQ(answer.kind, CommandAnswer::Kind::Ok) << name << " " << args << ": " << answer.text;
    if (answer.kind != CommandAnswer::Kind::Ok) return nullptr;
    return json::parse(answer.text);
  }

  // Returns the text whatever the kind, so a wrong kind is reported once and the text can still be
  // compared.
  std::string error(std::string_view name, const std::string& args) {
    CommandAnswer answer = handle_command(name, args);
    EXPECT_EQ(answer.kind, CommandAnswer::Kind::Error) << name << " " << args << ": " << answer.text;
    return answer.text;
  }

  // Tests check this after unknown names and argument errors, which are expected to leave no
  // database file behind.
  bool database_exists() const { return std::filesystem::exists(home.db_path()); }

  int64_t new_project(const std::string& name = "p") {
    return ok("create_project", json{{"payload", {{"name", name}}}}.dump())["id"].get<int64_t>();
  }

  // Adds one node at position (1, 2) and returns its record, the first item of the answer array.
  json add_node(int64_t project_id, const std::string& path) {
    json args = {{"payload", {{"projectId", project_id}, {"nodes", {{{"path", path}, {"posX", 1}, {"posY", 2}}}}}}};
    return ok("add_nodes", args.dump())[0];
  }
};

TEST_F(CommandTableTest, UnknownNamesAreNotHandledAndTouchNoDatabase) {
  // Names match exactly: a change of case, a trailing space or an empty name is unknown.
  for (const char* name : {"no_such_command", "List_Projects", "list_projects ", ""}) {
    CommandAnswer answer = handle_command(name, "{}");
    EXPECT_EQ(answer.kind, CommandAnswer::Kind::UnknownCommand) << name;
    // The unknown-command text carries the name unquoted, while argument errors quote it.
    EXPECT_NE(answer.text.find(std::string("command ") + name + " not found"), std::string::npos) << answer.text;
  }
  EXPECT_FALSE(database_exists());
}

TEST_F(CommandTableTest, ArgumentErrorsNameKeyAndCommandAndOpenNoConnection) {
  struct Case {
    const char* command;
    const char* args;
    const char* key;      // the argument the text names; empty for the whole object
    const char* message;  // part of the reader's message
  };
  // key names the argument in the invalid argument prefix, and empty text means the whole object
  // was refused. Errors inside payload name payload as the key, and the reader's message names the
  // inner key. pan_y is another spelling of panY, so giving both is a duplicate.
  const Case cases[] = {
      {"list_nodes", R"({"projectId":"3"})", "projectId", "expected an integer"},
      {"list_nodes", R"({"projectId":null})", "projectId", "missing required key"},
      {"list_nodes", R"({})", "projectId", "missing required key"},
      {"delete_node", R"({"id":3.0})", "id", "expected an integer"},
      {"delete_node", R"({"id":9223372036854775808})", "id", "expected an integer"},
      {"delete_node", R"({"id":1,"id":2})", "id", "duplicate key \"id\""},
      {"update_node_position", R"({"id":1,"x":1,"y":true})", "y", "expected a number"},
      {"rename_project", R"({"id":1})", "name", "missing required key"},
      {"rename_project", R"({"id":1,"name":"n","description":4})", "description", "expected a string"},
      {"update_project_viewport",
       R"({"payload":{"id":1,"zoom":1,"panX":0,"panY":0,"pan_y":0,"gridVisible":true}})", "payload",
       "duplicate key \"panY\""},
      {"create_project", R"({"payload":{"name":"a","name":"b"}})", "payload", "duplicate key \"name\""},
      {"create_project", R"({"payload":"a"})", "payload", "expected ProjectPayload"},
      {"add_nodes", R"({"payload":{"projectId":1,"nodes":[{"path":"/a","posX":1}]}})", "payload", "\"posY\""},
      {"create_relationship",
       R"({"projectId":1,"sourceId":2,"targetId":3,"type":"t","bidirectional":false,"controlX":0,"controlY":0})",
       "startDx", "missing required key"},
      {"update_relationship", R"({"id":1,"bidirectional":"yes"})", "bidirectional", "expected true or false"},
      {"export_project_bundle", R"({"projectId":1,"includeLabels":true,"includeTags":1,"includeNotes":true})",
       "includeTags", "expected true or false"},
      {"set_app_preference", R"({"key":"theme"})", "value", "missing required key"},
      {"list_projects", R"([])", "", "expected an object, found an array"},
      {"list_projects", R"({"a":)", "", "parse error"},
      {"list_projects", "", "", "parse error"},
  };
  for (const Case& c : cases) {
    std::string text = error(c.command, c.args);
    std::string command_part = std::string("command \"") + c.command + "\"";
    EXPECT_NE(text.find(command_part), std::string::npos) << text;
    // An empty key picks the whole-object form, invalid arguments for, instead of a named
    // argument.
    if (*c.key) {
      EXPECT_NE(text.find(std::string("invalid argument \"") + c.key + "\""), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find("invalid arguments for"), std::string::npos) << text;
    }
    EXPECT_NE(text.find(c.message), std::string::npos) << c.command << " " << c.args << " gave " << text;
  }
  EXPECT_FALSE(database_exists());
}

TEST_F(CommandTableTest, ErrorTextsAreValidUtf8WithoutNul) {
  using namespace std::string_literals;
  struct Case {
    std::string command;
    std::string args;
    std::string expected;  // the whole text; empty where only its form is checked
  };
  const Case cases[] = {
      {"update_project_viewport", R"({"payload":{"id":1,"zoom":1e999,"panX":0,"panY":0,"gridVisible":true}})",
       R"(invalid argument "zoom" for command "update_project_viewport": number out of range)"},
      {"update_node_position", R"({"id":1,"x":-1e400,"y":0})",
       R"(invalid argument "x" for command "update_node_position": number out of range)"},
      {"update_node_position", R"({"id":1,"x":1)" + std::string(400, '0') + R"(,"y":0})",
       R"(invalid argument "x" for command "update_node_position": number out of range)"},
      {"update_project_viewport", R"({"payload":[1,1e999,0,0,true]})",
       R"(invalid argument "payload" for command "update_project_viewport": number out of range)"},
      {"list_projects", "1e999", R"(invalid arguments for command "list_projects": number out of range)"},
      {"delete_node", R"({"a\u0000b":1,"a\u0000b":2})",
       R"(invalid argument "a\u0000b" for command "delete_node": duplicate key "a\u0000b")"},
      {"create_project", R"({"payload\n":{"x\u0085":1,"x\u0085":2}})",
       R"(invalid argument "payload\u000a" for command "create_project": duplicate key "x\u0085")"},
      {"list_projects", "{\"\xff\xfe\":1}", ""},
      {"list_projects", "{\"a\":\"\xc3\"}", ""},
      {"list_projects", "{\"a\":tru\xe9}", ""},
      {"list_projects", "{\"a\":\0}"s, ""},
  };
  for (const Case& c : cases) {
    std::string text = error(c.command, c.args);
    EXPECT_TRUE(is_valid_utf8(text)) << text;
    EXPECT_EQ(text.find('\0'), std::string::npos) << text;
    if (!c.expected.empty()) EXPECT_EQ(text, c.expected);
  }

  // Unknown names get the same treatment: the NUL is escaped and the bad byte becomes U+FFFD.
  CommandAnswer unknown = handle_command("a\0b\xff"s, "{}");
  EXPECT_EQ(unknown.kind, CommandAnswer::Kind::UnknownCommand);
  EXPECT_EQ(unknown.text, "command a\\u0000b\uFFFD not found");
  EXPECT_FALSE(database_exists());
}

TEST_F(CommandTableTest, ProjectNameIsTrimmedOrRequired) {
  // Any Unicode white space is blank, the controls among it included.
  for (const char* blank : {"   ", "\\u2003\\n", "\\u000b", "\\u0085", " \\u000b\\u3000\\u2028"}) {
    // Each blank is written as a JSON escape inside the literal, so the reader receives the actual
    // characters.
    const std::string name = std::string("\"") + blank + "\"";
    EXPECT_EQ(error("create_project", R"({"payload":{"name":)" + name + "}}"), "Project name is required") << blank;
    EXPECT_EQ(error("rename_project", R"({"id":1,"name":)" + name + "}"), "Project name is required") << blank;
  }
  EXPECT_FALSE(database_exists());

  // Only the name is trimmed, and the description keeps its spaces. A new project starts with zoom
  // 0.7, the grid shown and null notes.
  json created = ok("create_project", R"({"payload":{"name":"  Case A  ","description":"  d  "}})");
  EXPECT_EQ(created["name"], "Case A");
  EXPECT_EQ(created["description"], "  d  ");
  EXPECT_TRUE(created["notes"].is_null());
  EXPECT_EQ(created["zoom"], 0.7);
  EXPECT_EQ(created["gridVisible"], true);

  const std::string id = std::to_string(created["id"].get<int64_t>());
  // The project exists, but a blank name is still refused before any update.
  EXPECT_EQ(error("rename_project", R"({"id":)" + id + R"(,"name":" "})"), "Project name is required");
}

TEST_F(CommandTableTest, ProjectUpdatesKeepAndClearWhatTheyShould) {
  const int64_t id = new_project();
  const std::string sid = std::to_string(id);
  json noted = ok("update_project_notes", R"({"id":)" + sid + R"(,"notes":"keep me"})");
  EXPECT_EQ(noted["notes"], "keep me");

  json renamed = ok("rename_project", R"({"id":)" + sid + R"(,"name":" New ","description":"d"})");
  EXPECT_EQ(renamed["name"], "New");
  EXPECT_EQ(renamed["description"], "d");
  EXPECT_EQ(renamed["notes"], "keep me");

  // Leaving the description out clears it to null. Notes belong to their own command and survive
  // every rename.
  json cleared = ok("rename_project", R"({"id":)" + sid + R"(,"name":"New"})");
  EXPECT_TRUE(cleared["description"].is_null());
  EXPECT_EQ(cleared["notes"], "keep me");

  json unnoted = ok("update_project_notes", R"({"id":)" + sid + R"(,"notes":null})");
  EXPECT_TRUE(unnoted["notes"].is_null());
  EXPECT_EQ(unnoted["name"], "New");

  // The snake-case keys pan_x and grid_visible are read like their camel-case forms. The answer
  // nests pan as an object holding x and y.
  json viewport =
      ok("update_project_viewport",
         R"({"payload":{"id":)" + sid + R"(,"zoom":1,"pan_x":10,"panY":-4.5,"grid_visible":false}})");
  EXPECT_EQ(viewport["zoom"], 1.0);
  EXPECT_EQ(viewport["pan"], (json{{"x", 10.0}, {"y", -4.5}}));
  EXPECT_EQ(viewport["gridVisible"], false);

  const int64_t other = new_project("other");
  // The payload may also be an array whose first item is the id and whose second is the zoom, as
  // the out-of-range case above shows.
  ok("update_project_viewport", R"({"payload":[)" + sid + R"(,2,0,0,true]})");
  json listed = ok("list_projects", "{}");
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["id"], id);  // the viewport save made it the latest
  EXPECT_EQ(listed[1]["id"], other);
}

// Updates and exports on an id that does not exist answer a not-found error, while deletes answer
// null. -1 counts as not found too.
TEST_F(CommandTableTest, MissingRowsAnswerNotFoundOrNull) {
  new_project();
  EXPECT_EQ(error("update_project_viewport", R"({"payload":{"id":-1,"zoom":1,"panX":0,"panY":0,"gridVisible":true}})"),
            "Project not found");
  EXPECT_EQ(error("update_project_notes", R"({"id":999,"notes":"x"})"), "Project not found");
  EXPECT_EQ(error("rename_project", R"({"id":999,"name":"x"})"), "Project not found");
  EXPECT_EQ(error("rename_node", R"({"id":999,"displayName":"x"})"), "Node not found");
  EXPECT_EQ(error("update_node_position", R"({"id":999,"x":0,"y":0})"), "Node not found");
  EXPECT_EQ(error("update_relationship", R"({"id":999})"), "Relationship not found");
  EXPECT_EQ(error("export_project_bundle",
                  R"({"projectId":999,"includeLabels":true,"includeTags":true,"includeNotes":true})"),
            "Project not found");
  for (const char* name : {"delete_project", "delete_node", "delete_relationship"}) {
    EXPECT_TRUE(ok(name, R"({"id":999})").is_null()) << name;
  }
}

TEST_F(CommandTableTest, AddNodesAnswersInOrderAndKeepsEntriesBeforeAFailure) {
  const int64_t project = new_project();
  testing::write_file(files / "a.pdf", "abc");
  testing::make_dir(files / "folder");
  json args = {{"payload",
                {{"projectId", project},
                 {"nodes",
                  {{{"path", files / "a.pdf"}, {"posX", 1}, {"posY", 2}},
                   {{"path", files / "folder"}, {"posX", 3}, {"posY", 4}, {"displayName", ""}}}}}}};
  // An empty displayName is kept as empty text and is not replaced by the file name.
  json added = ok("add_nodes", args.dump());
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0]["fileName"], "a.pdf");
  EXPECT_EQ(added[0]["fileType"], "PDF");
  EXPECT_TRUE(added[0]["bookmark"].is_null());
  EXPECT_EQ(added[1]["fileType"], "FOLDER");
  EXPECT_EQ(added[1]["displayName"], "");
  // The raw text is checked because parsing would hide whether rotation is written as 0.0 or as 0.
  CommandAnswer raw = handle_command("add_nodes", args.dump());
  EXPECT_NE(raw.text.find(R"("rotation":0.0)"), std::string::npos) << raw.text;

  json failing = {{"payload",
                   {{"projectId", project},
                    {"nodes",
                     {{{"path", files / "a.pdf"}, {"posX", 0}, {"posY", 0}},
                      {{"path", files / "gone.txt"}, {"posX", 0}, {"posY", 0}},
                      {{"path", files / "a.pdf"}, {"posX", 0}, {"posY", 0}}}}}}};
  // The second path does not exist, so the call fails with a metadata error. The first node stays
  // stored and the third is never added.
  std::string text = error("add_nodes", failing.dump());
  EXPECT_EQ(text.rfind("Failed to read file metadata: ", 0), 0u) << text;
  // 4 from the two successful calls, plus the entry before the failing one.
  EXPECT_EQ(ok("list_nodes", json{{"projectId", project}}.dump()).size(), 5u);
}

TEST_F(CommandTableTest, NodeNotesTagsAndMissingFlag) {
  const int64_t project = new_project();
  testing::write_file(files / "n.txt", "x");
  const int64_t node = add_node(project, files / "n.txt")["id"].get<int64_t>();
  const std::string sid = std::to_string(node);

  json noted = ok("update_node_notes_tags", R"({"id":)" + sid + R"(,"notes":"n","tags":"a,b"})");
  EXPECT_EQ(noted["notes"], "n");
  // Keys left out keep their stored values, so tags alone leaves notes as they were. Empty text is
  // stored as empty, not as null.
  json tagged = ok("update_node_notes_tags", R"({"id":)" + sid + R"(,"tags":"c"})");
  EXPECT_EQ(tagged["notes"], "n");
  EXPECT_EQ(tagged["tags"], "c");
  json emptied = ok("update_node_notes_tags", R"({"id":)" + sid + R"(,"notes":""})");
  EXPECT_EQ(emptied["notes"], "");
  EXPECT_EQ(emptied["tags"], "c");

  EXPECT_TRUE(ok("update_node_position", R"({"id":)" + sid + R"(,"x":-1.5,"y":2})").is_null());
  // After the file is removed, the listing reports it missing, yet the answer to rename_node still
  // says missing is false.
  std::filesystem::remove(files / "n.txt");
  json listed = ok("list_nodes", json{{"projectId", project}}.dump());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["missing"], true);
  EXPECT_EQ(listed[0]["posX"], -1.5);
  EXPECT_EQ(ok("rename_node", R"({"id":)" + sid + R"(,"displayName":"R"})")["missing"], false);
}

TEST_F(CommandTableTest, RelationshipsCreateUpdateDelete) {
  const int64_t project = new_project();
  testing::write_file(files / "a", "");
  testing::write_file(files / "b", "");
  const int64_t a = add_node(project, files / "a")["id"].get<int64_t>();
  const int64_t b = add_node(project, files / "b")["id"].get<int64_t>();
  json args = {{"projectId", project}, {"sourceId", a},    {"targetId", b},   {"type", "Draft of"},
               {"bidirectional", true}, {"controlX", 1.5}, {"controlY", -2},  {"startDx", 0},
               {"startDy", 0},          {"endDx", 3},      {"endDy", 4}};
  json created = ok("create_relationship", args.dump());
  EXPECT_EQ(created["type"], "Draft of");
  EXPECT_EQ(created["bidirectional"], true);
  EXPECT_EQ(created["endDy"], 4.0);
  EXPECT_TRUE(created["generatedTag"].is_null());
  const std::string sid = std::to_string(created["id"].get<int64_t>());

  // An update carrying only the id changes nothing and returns the stored relationship.
  json same = ok("update_relationship", R"({"id":)" + sid + "}");
  EXPECT_EQ(same["type"], "Draft of");
  EXPECT_EQ(same["controlX"], 1.5);
  // A null field keeps its stored value, as controlY stays -2. Empty text for type is stored as
  // given.
  json changed = ok("update_relationship", R"({"id":)" + sid + R"(,"type":"","controlY":null,"endDx":9})");
  EXPECT_EQ(changed["type"], "");
  EXPECT_EQ(changed["controlY"], -2.0);
  EXPECT_EQ(changed["endDx"], 9.0);

  EXPECT_EQ(ok("list_relationships", json{{"projectId", project}}.dump()).size(), 1u);
  // Deleting a node also removes the relationship that used it as its source.
  EXPECT_TRUE(ok("delete_node", json{{"id", a}}.dump()).is_null());
  EXPECT_EQ(ok("list_relationships", json{{"projectId", project}}.dump()).size(), 0u);
}

TEST_F(CommandTableTest, Preferences) {
  // A preference never set reads as null, and setting it again replaces the value.
  EXPECT_TRUE(ok("get_app_preference", R"({"key":"theme"})").is_null());
  EXPECT_TRUE(ok("set_app_preference", R"({"key":"theme","value":"dark"})").is_null());
  ok("set_app_preference", R"({"key":"theme","value":"light"})");
  // Unknown keys of any shape are ignored.
  EXPECT_EQ(ok("get_app_preference", R"({"key":"theme","unused":[1,{"x":null}]})"), "light");
}

TEST_F(CommandTableTest, ViewsGenerateAndClearThroughTheTable) {
  const int64_t project = new_project();
  testing::make_dir(files / "root/sub");
  testing::write_file(files / "root/a.txt", "a");
  testing::write_file(files / "root/sub/b.txt", "b");
  const int64_t root = add_node(project, files / "root")["id"].get<int64_t>();

  // Both view kinds go through the same steps; only the timeline view needs a sortBy.
  for (const char* kind : {"tree", "timeline"}) {
    SCOPED_TRACE(kind);
    const bool tree = std::string(kind) == "tree";
    json payload = {{"projectId", project}, {"rootNodeId", root}, {"direction", "down"}};
    if (!tree) payload["sortBy"] = "modified";
    const std::string generate = std::string("generate_") + kind + "_view";
    json first = ok(generate, json{{"payload", payload}}.dump());
    ASSERT_EQ(first["nodes"].size(), 3u);
    EXPECT_EQ(first["tag"], std::string(kind) + "://" + std::to_string(project) + "::" + files / "root");
    EXPECT_TRUE(first["removedNodeIds"].empty());

    // Generating again removes every node of the earlier view and lists their ids in
    // removedNodeIds.
    json again = ok(generate, json{{"payload", payload}}.dump());
    std::set<int64_t> first_ids, removed;
    for (const json& node : first["nodes"]) first_ids.insert(node["id"].get<int64_t>());
    for (const json& id : again["removedNodeIds"]) removed.insert(id.get<int64_t>());
    EXPECT_EQ(removed, first_ids);

    // A failing generation still removes the previous view: what was stored before the
    // failure stays stored.
    payload["direction"] = "sideways";
    std::string text = error(generate, json{{"payload", payload}}.dump());
    EXPECT_NE(text.find("Invalid direction"), std::string::npos) << text;
    EXPECT_EQ(ok("list_nodes", json{{"projectId", project}}.dump()).size(), 1u);

    // Direction is matched without regard to case, so UP works where down did.
    payload["direction"] = "UP";
    json third = ok(generate, json{{"payload", payload}}.dump());
    // Clearing answers the same tag and every id it removed: three nodes plus the view's
    // relationships, which leaves only the root.
    json cleared = ok(std::string("clear_") + kind + "_view", json{{"projectId", project}, {"rootNodeId", root}}.dump());
    EXPECT_EQ(cleared["tag"], third["tag"]);
    EXPECT_EQ(cleared["removedNodeIds"].size(), 3u);
    EXPECT_EQ(cleared["removedRelationshipIds"].size(), third["relationships"].size());
    EXPECT_EQ(ok("list_nodes", json{{"projectId", project}}.dump()).size(), 1u);
  }
}

TEST_F(CommandTableTest, DirectionAndSortKeyAreReadWhole) {
  const int64_t project = new_project();
  testing::make_dir(files / "root");
  testing::write_file(files / "root/a.txt", "a");
  const int64_t root = add_node(project, files / "root")["id"].get<int64_t>();

  // A NUL inside the text does not end it: "down\0sideways" is no direction.
  for (const char* direction : {"down\\u0000sideways", "DOWN\\u0000", "\\u0000up"}) {
    SCOPED_TRACE(direction);
    // The tree payload has no sortBy. The timeline payload below adds one, so the only fault in
    // each is the direction.
    const std::string tree = R"({"payload":{"projectId":)" + std::to_string(project) + R"(,"rootNodeId":)" +
                             std::to_string(root) + R"(,"direction":")" + direction + R"("}})";
    EXPECT_EQ(error("generate_tree_view", tree), "Invalid direction for tree view");
    const std::string timeline = R"({"payload":{"projectId":)" + std::to_string(project) + R"(,"rootNodeId":)" +
                                 std::to_string(root) + R"(,"sortBy":"created","direction":")" + direction +
                                 R"("}})";
    EXPECT_EQ(error("generate_timeline_view", timeline), "Invalid direction for timeline view");
  }
}

TEST_F(CommandTableTest, DeeplyNestedUnknownArgumentsAreSkipped) {
  // 100000 levels of nesting under a key the command does not read are skipped; they are not
  // refused for depth.
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_TRUE(ok("list_projects", R"({"ignored":)" + deep + "}").empty());
}

TEST_F(CommandTableTest, QuitAppAsksTheInstalledRequester) {
  int requested = -1;
  // The requester is removed right after the call, so later tests run without it. The answer is
  // null and the code passed on is 0.
  set_exit_requester([&](int code) { requested = code; });
  CommandAnswer answer = handle_command("quit_app", "{}");
  set_exit_requester(nullptr);
  EXPECT_EQ(answer.kind, CommandAnswer::Kind::Ok);
  EXPECT_EQ(answer.text, "null");
  EXPECT_EQ(requested, 0);
  EXPECT_FALSE(database_exists());
}

TEST_F(CommandTableTest, PendingSavesFlushedTellsTheInstalledListenerAndNothingElse) {
  int told = 0;
  // The listener runs once per call, and removing it afterwards means the second call reaches no
  // listener.
  set_saves_flushed_listener([&] { ++told; });
  CommandAnswer answer = handle_command("pending_saves_flushed", "{}");
  set_saves_flushed_listener(nullptr);
  EXPECT_EQ(answer.kind, CommandAnswer::Kind::Ok);
  EXPECT_EQ(answer.text, "null");
  EXPECT_EQ(told, 1);
  // Without a listener the page's answer is harmless: no exit, no store.
  answer = handle_command("pending_saves_flushed", "{}");
  EXPECT_EQ(answer.kind, CommandAnswer::Kind::Ok);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(database_exists());
}

// Runs in a child process whose address space is capped just above its current size,
// so reading a large argument text runs out of memory inside the command.
void answer_while_memory_runs_out() {
  testing::DataHome home;  // should the command get as far as the store
  // A 128 MiB key is built and the scratch buffer is then freed. The cap leaves 32 MiB of
  // headroom, less than a copy of the argument needs.
  std::string big(128u << 20, 'x');
  std::string args = R"({"key":")" + big + R"(","value":"v"})";
  big.clear();
  big.shrink_to_fit();
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  // Exit codes 3 and 4 separate a failed statm read and a failed cap from a wrong answer, which
  // gives 1.
  if (pages == 0) _exit(3);
  rlimit cap{};
  cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (32u << 20);
  if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(4);
  CommandAnswer answer = handle_command("set_app_preference", args);
  // Only an Error answer whose text is exactly Out of memory passes.
  _exit(answer.kind == CommandAnswer::Kind::Error && answer.text == "Out of memory" ? 0 : 1);
}

TEST(CommandTableDeathTest, RunningOutOfMemoryIsAnAnswer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(answer_while_memory_runs_out(), ::testing::ExitedWithCode(0), "");
}

// With no requester installed, quit_app ends the whole process with exit code 0.
TEST(CommandTableDeathTest, QuitAppWithoutRequesterEndsTheProcessWithZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  set_exit_requester(nullptr);
  EXPECT_EXIT(handle_command("quit_app", "{}"), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace corvanta
