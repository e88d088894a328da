#pragma once
// The command table: one entry point that the shell calls with a command name and the
// argument object as JSON text. Every call ends in an answer or an error text; nothing
// escapes it as an exception.

#include <functional>
#include <string>
#include <string_view>

namespace corvanta {

struct CommandAnswer {
  enum class Kind {
    Ok,              // text is the JSON result
    Error,           // text is the plain error text (the page gets it as a JSON string)
    UnknownCommand,  // the name is not in the table; text says so
  };
  Kind kind = Kind::Ok;
  std::string text;
};

// Never throws: every failure, including out-of-memory and malformed JSON, is answered.
CommandAnswer handle_command(std::string_view name, std::string_view args_json);

// How "quit_app" ends the application. The shell installs one that asks its event loop
// to exit with the code once the answer is out; without one the process exits at once.
using ExitRequester = std::function<void(int exit_code)>;
void set_exit_requester(ExitRequester requester);

// How "pending_saves_flushed" tells the shell that the page has written its pending saves.
// Called on the command's thread; without one installed the answer changes nothing.
using SavesFlushedListener = std::function<void()>;
void set_saves_flushed_listener(SavesFlushedListener listener);

}  // namespace corvanta
