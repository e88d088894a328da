#pragma once
// Internal to lib/commands. The bodies of the command table. Each reads its arguments,
// opens its own connection, runs its store steps and answers; none throws on purpose,
// the table catches the rest.

#include <string>

#include "db/sqlite/connection.h"
#include "db/result.h"
#include "lib/commands/command_arguments.h"
#include "lib/commands/commands.h"
#include "lib/json/json_writer.h"

namespace corvanta::command {

using Body = CommandAnswer (*)(const CommandArguments& args);

inline CommandAnswer error_answer(std::string text) { return {CommandAnswer::Kind::Error, std::move(text)}; }
inline CommandAnswer json_answer(std::string text) { return {CommandAnswer::Kind::Ok, std::move(text)}; }
inline CommandAnswer null_answer() { return json_answer("null"); }

template <class T>
CommandAnswer answer(const Result<T>& result) {
  if (!result) return error_answer(result.error());
  return json_answer(to_json_text(*result));
}

inline CommandAnswer answer(const Status& status) {
  if (!status) return error_answer(status.error());
  return null_answer();
}

// Runs the writes of one command in one transaction (one disk sync). A write lock that
// cannot be had within the busy timeout ends the command before `work` starts. The batch
// commits however `work` ends, so what was stored before a failing step stays stored; a
// commit that fails turns a success into that error.
template <class Work>
auto in_one_batch(Connection& db, Work&& work) -> decltype(work()) {
  using Answer = decltype(work());
  WriteBatch batch(db);
  if (auto began = batch.begin(); !began) return Answer(store_error("begin changes", began.error()));
  auto result = work();
  auto committed = batch.commit();
  if (result && !committed) return Answer(store_error("commit changes", committed.error()));
  return result;
}

// Projects and preferences.
CommandAnswer list_projects(const CommandArguments& args);
CommandAnswer create_project(const CommandArguments& args);
CommandAnswer rename_project(const CommandArguments& args);
CommandAnswer delete_project(const CommandArguments& args);
CommandAnswer update_project_viewport(const CommandArguments& args);
CommandAnswer update_project_notes(const CommandArguments& args);
CommandAnswer get_app_preference(const CommandArguments& args);
CommandAnswer set_app_preference(const CommandArguments& args);

// Nodes.
CommandAnswer list_nodes(const CommandArguments& args);
CommandAnswer add_nodes(const CommandArguments& args);
CommandAnswer update_node_position(const CommandArguments& args);
CommandAnswer rename_node(const CommandArguments& args);
CommandAnswer delete_node(const CommandArguments& args);
CommandAnswer update_node_notes_tags(const CommandArguments& args);

// Relationships.
CommandAnswer list_relationships(const CommandArguments& args);
CommandAnswer create_relationship(const CommandArguments& args);
CommandAnswer update_relationship(const CommandArguments& args);
CommandAnswer delete_relationship(const CommandArguments& args);

// Generated views and the project bundle.
CommandAnswer generate_timeline_view(const CommandArguments& args);
CommandAnswer clear_timeline_view(const CommandArguments& args);
CommandAnswer generate_tree_view(const CommandArguments& args);
CommandAnswer clear_tree_view(const CommandArguments& args);
CommandAnswer export_project_bundle(const CommandArguments& args);

// The application.
CommandAnswer quit_app(const CommandArguments& args);

}  // namespace corvanta::command
