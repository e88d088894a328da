// The command table: the name lookup, the argument object, and the boundary that turns
// every exception into an answer so that no command takes the process down.

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

#include "lib/commands/command_bodies.h"
#include "lib/commands/commands.h"
#include "lib/json/json_reader.h"
#include "lib/json/json_text.h"

namespace corvanta {

namespace {

struct CommandEntry {
  std::string_view name;
  command::Body body;
};

constexpr CommandEntry kCommands[] = {
    {"list_projects", command::list_projects},
    {"create_project", command::create_project},
    {"rename_project", command::rename_project},
    {"delete_project", command::delete_project},
    {"update_project_viewport", command::update_project_viewport},
    {"update_project_notes", command::update_project_notes},
    {"list_nodes", command::list_nodes},
    {"add_nodes", command::add_nodes},
    {"update_node_position", command::update_node_position},
    {"rename_node", command::rename_node},
    {"delete_node", command::delete_node},
    {"update_node_notes_tags", command::update_node_notes_tags},
    {"list_relationships", command::list_relationships},
    {"create_relationship", command::create_relationship},
    {"update_relationship", command::update_relationship},
    {"delete_relationship", command::delete_relationship},
    {"generate_timeline_view", command::generate_timeline_view},
    {"clear_timeline_view", command::clear_timeline_view},
    {"generate_tree_view", command::generate_tree_view},
    {"clear_tree_view", command::clear_tree_view},
    {"export_project_bundle", command::export_project_bundle},
    {"get_app_preference", command::get_app_preference},
    {"set_app_preference", command::set_app_preference},
    {"quit_app", command::quit_app},
};

std::mutex exit_requester_mutex;
ExitRequester exit_requester;

const CommandEntry* find_command(std::string_view name) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

CommandAnswer run_command(const CommandEntry& entry, std::string_view args_json) {
  ParsedJson parsed = parse_json_strict(args_json);
  if (!parsed.ok()) {
    if (!parsed.error_key.empty()) {
      return command::error_answer(invalid_argument_text(entry.name, parsed.error_key, parsed.error));
    }
    return command::error_answer(invalid_arguments_text(entry.name, parsed.error));
  }
  if (!parsed.value.is_object()) {
    return command::error_answer(
        invalid_arguments_text(entry.name, "expected an object, found " + describe_json(parsed.value)));
  }
  return entry.body(CommandArguments(entry.name, parsed.value));
}

// Short texts stay within the string's inline buffer, so answering an allocation
// failure does not need to allocate.
CommandAnswer out_of_memory() noexcept { return {CommandAnswer::Kind::Error, "Out of memory"}; }

CommandAnswer internal_failure(std::string_view name, const char* what) noexcept {
  try {
    std::string text = "Failed to run ";
    text.append(printable_text(name)).append(": ").append(printable_text(what));
    return command::error_answer(std::move(text));
  } catch (...) {
    return out_of_memory();
  }
}

}  // namespace

CommandAnswer handle_command(std::string_view name, std::string_view args_json) {
  const CommandEntry* entry = find_command(name);
  try {
    if (!entry) {
      std::string text = "command ";
      text.append(printable_text(name)).append(" not found");
      return {CommandAnswer::Kind::UnknownCommand, std::move(text)};
    }
    return run_command(*entry, args_json);
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  } catch (const std::exception& error) {
    return internal_failure(name, error.what());
  } catch (...) {
    return internal_failure(name, "unknown error");
  }
}

void set_exit_requester(ExitRequester requester) {
  std::lock_guard lock(exit_requester_mutex);
  exit_requester = std::move(requester);
}

namespace command {

CommandAnswer quit_app(const CommandArguments&) {
  ExitRequester requester;
  {
    std::lock_guard lock(exit_requester_mutex);
    requester = exit_requester;
  }
  if (!requester) {
    // No event loop to hand the exit to: end here, with the streams flushed.
    std::fflush(nullptr);
    std::exit(0);
  }
  requester(0);
  return null_answer();
}

}  // namespace command

}  // namespace corvanta
