// The command table: the name lookup, the argument object, and the boundary that turns
// every exception into an answer so that no command takes the process down.

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

#include "contract/commands.h"
#include "lib/commands/command_bodies.h"
#include "lib/commands/commands.h"
#include "lib/json/json_reader.h"
#include "lib/json/json_text.h"

namespace corvanta {

namespace {

// A callback the shell installs from the main thread and a command worker calls: each read
// takes a copy under the lock, so the call itself runs unlocked.
template <class Callback>
class InstalledCallback {
 public:
  void install(Callback callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
  }
  Callback get() {
    std::lock_guard lock(mutex_);
    return callback_;
  }

 private:
  std::mutex mutex_;
  Callback callback_;
};

InstalledCallback<ExitRequester> exit_requester;
InstalledCallback<SavesFlushedListener> saves_flushed_listener;

const CommandEntry* find_command(std::string_view name) {
  for (const CommandEntry& entry : kCommandEntries) {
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
  return entry.run(CommandArguments(entry.name, parsed.value));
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

void set_exit_requester(ExitRequester requester) { exit_requester.install(std::move(requester)); }

CommandAnswer perform(const QuitAppArgs&) {
  ExitRequester requester = exit_requester.get();
  if (!requester) {
    // No event loop to hand the exit to: end here, with the streams flushed.
    std::fflush(nullptr);
    std::exit(0);
  }
  requester(0);
  return command::null_answer();
}

void set_saves_flushed_listener(SavesFlushedListener listener) { saves_flushed_listener.install(std::move(listener)); }

CommandAnswer perform(const PendingSavesFlushedArgs&) {
  SavesFlushedListener listener = saves_flushed_listener.get();
  if (listener) listener();
  return command::null_answer();
}

}  // namespace corvanta
