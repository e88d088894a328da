#pragma once
// Internal to lib/commands. The shape every command body shares: its arguments read by the contract's table, a
// connection opened for it alone, its store steps, and the answer written by the
// contract's writers. Bodies never throw on purpose; the table catches the rest. Never
// touches the toolkit.

#include <string>
#include <type_traits>
#include <utility>

#include "contract/commands.h"
#include "db/result.h"
#include "db/sqlite/connection.h"
#include "db/sqlite/damaged_files.h"
#include "db/sqlite/database.h"
#include "lib/commands/commands.h"
#include "lib/json/json_writer.h"

namespace corvanta::command {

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

// A text the body wrote itself is handed on without a copy.
inline CommandAnswer answer(Result<StreamedAnswer>&& result) {
  if (!result) return error_answer(result.error());
  return json_answer(std::move(result->json));
}

// Reads the command's arguments and runs its body: the entry the command table holds.
template <class Args>
CommandAnswer run(const CommandArguments& arguments) {
  auto args = read_arguments<Args>(arguments);
  if (!args) return error_answer(args.error());
  return perform(*args);
}

// The commands that only read the store; every other command with a connection writes.
template <class Args>
inline constexpr bool kReadsOnly =
    std::is_same_v<Args, ListProjectsArgs> || std::is_same_v<Args, ListNodesArgs> ||
    std::is_same_v<Args, ListRelationshipsArgs> || std::is_same_v<Args, GetAppPreferenceArgs> ||
    std::is_same_v<Args, ExportProjectBundleArgs>;

// Opens the command's connection, runs `work` on it and answers with what it returns,
// which must be the record the contract gives the command.
template <class Args, class Work>
CommandAnswer with_store(const Args&, Work&& work) {
  if constexpr (!kReadsOnly<Args>) {
    // A damaged file is not written to again, so a change cannot spread the damage; it
    // keeps answering the error that showed it.
    if (auto file = database_file_path()) {
      if (auto damage = damaged_file_error(*file)) return error_answer(std::move(*damage));
    }
  }
  auto db = connect();
  if (!db) return error_answer(db.error());
  auto result = work(*db);
  static_assert(std::is_same_v<decltype(result), Result<typename Args::Answer>>,
                "the body answers another record than the contract gives its command");
  if (!result) return error_answer(db->noted_failure(result.error()));
  return answer(std::move(result));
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

}  // namespace corvanta::command
