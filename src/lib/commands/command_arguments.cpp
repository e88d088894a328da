/*
 * Reads the top-level keys of a command's argument object and builds its error texts. Each
 * required reader goes through required(), which treats an absent key and JSON null alike as
 * missing. The optional readers check presence first, so a missing or null key gives an empty
 * optional rather than an error. A present value of the wrong type still fails, naming the key and
 * the command.
 */
#include "lib/commands/command_arguments.h"

namespace corvanta {

namespace {

// Wraps a successful read in an optional and passes an error on unchanged, so optional readers
// report type errors just as required ones do.
template <class T>
Result<std::optional<T>> optional_of(Result<T> read) {
  if (!read) return std::move(read).take_error();
  return std::optional<T>(std::move(read).value());
}

}  // namespace

std::string invalid_arguments_text(std::string_view command, std::string_view message) {
  std::string text = "invalid arguments for command \"";
  text.append(command).append("\": ").append(message);
  return text;
}

std::string invalid_argument_text(std::string_view command, std::string_view key, std::string_view message) {
  std::string text = "invalid argument \"";
  text.append(key).append("\" for command \"").append(command).append("\": ").append(message);
  return text;
}

Error CommandArguments::error(std::string_view key, std::string_view message) const {
  return Error{invalid_argument_text(command_, key, message)};
}

Error CommandArguments::missing(std::string_view key) const {
  std::string message = "missing required key \"";
  message.append(key).append("\"");
  return error(key, message);
}

const Json* CommandArguments::find(std::string_view key) const {
  auto found = object_.find(key);
  // A null value counts as absent, so required keys reject it and optional keys read it as empty.
  if (found == object_.end() || found->is_null()) return nullptr;
  return &*found;
}

Result<int64_t> CommandArguments::integer(std::string_view key) const { return required(key, read_integer); }
Result<double> CommandArguments::number(std::string_view key) const { return required(key, read_double); }
Result<bool> CommandArguments::boolean(std::string_view key) const { return required(key, read_boolean); }
Result<std::string> CommandArguments::text(std::string_view key) const { return required(key, read_text); }

Result<OptText> CommandArguments::optional_text(std::string_view key) const {
  if (!find(key)) return OptText{};
  return optional_of(text(key));
}

Result<std::optional<double>> CommandArguments::optional_number(std::string_view key) const {
  if (!find(key)) return std::optional<double>{};
  return optional_of(number(key));
}

Result<std::optional<bool>> CommandArguments::optional_boolean(std::string_view key) const {
  if (!find(key)) return std::optional<bool>{};
  return optional_of(boolean(key));
}

}  // namespace corvanta
