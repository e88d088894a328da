#pragma once
// Internal to lib/commands. The top-level arguments of one command call, read key by
// key with the same type rules as the keys of a record. Every error text names the key
// and the command.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/records.h"
#include "db/result.h"
#include "lib/json/json_reader.h"

namespace corvanta {

class CommandArguments {
 public:
  CommandArguments(std::string_view command, const Json& object) : command_(command), object_(object) {}

  Result<int64_t> integer(std::string_view key) const;
  Result<double> number(std::string_view key) const;
  Result<bool> boolean(std::string_view key) const;
  Result<std::string> text(std::string_view key) const;

  Result<OptText> optional_text(std::string_view key) const;
  Result<std::optional<double>> optional_number(std::string_view key) const;
  Result<std::optional<bool>> optional_boolean(std::string_view key) const;

  // A record argument read by its record reader.
  template <class T>
  Result<T> record(std::string_view key, Result<T> (*reader)(const Json&)) const {
    return required(key, reader);
  }

  Error error(std::string_view key, std::string_view message) const;

 private:
  template <class T>
  Result<T> required(std::string_view key, Result<T> (*reader)(const Json&)) const {
    const Json* value = find(key);
    if (!value) return missing(key);
    auto read = reader(*value);
    if (!read) return error(key, read.error());
    return read;
  }

  // The key's value; null when it is absent or JSON null.
  const Json* find(std::string_view key) const;
  Error missing(std::string_view key) const;

  std::string_view command_;
  const Json& object_;
};

// "invalid arguments for command "<name>": <message>", for text that is not an
// argument object at all.
std::string invalid_arguments_text(std::string_view command, std::string_view message);

// "invalid argument "<key>" for command "<name>": <message>"
std::string invalid_argument_text(std::string_view command, std::string_view key, std::string_view message);

}  // namespace corvanta
