#pragma once
// Reading command arguments from JSON text: a parse that refuses duplicate keys, the
// type rules of single values, and argument records given as objects or arrays. A bad
// text is an error text, never an exception.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "db/result.h"

namespace corvanta {

// Keeps the keys in the order the text gives them, so errors follow the text.
using Json = nlohmann::ordered_json;

template <class Value>
struct ParsedJsonOf {
  Value value;
  std::string error;      // empty when the text parsed
  std::string error_key;  // the key the error is reported under, if any (see below)
  bool too_deep = false;  // the error is the nesting limit's
  bool ok() const { return error.empty(); }
};
using ParsedJson = ParsedJsonOf<Json>;

// Parses one JSON value; a key given twice in any object is an error naming the key,
// reported under the top-level key that holds it; a number too large for a double is
// "number out of range", reported under the key whose value it is; a NUL byte anywhere
// is an error. Error texts quote the input only through printable_text.
ParsedJson parse_json_strict(std::string_view text);

// The same reader for a value whose key order does not matter, which also stops as soon
// as a container would open more than `max_depth` levels deep.
ParsedJsonOf<nlohmann::json> parse_json_strict_limited(std::string_view text, size_t max_depth);

// Type rules of one value; the error names what was expected and what was found.
Result<int64_t> read_integer(const Json& value);   // a JSON integer within the signed 64-bit range
Result<double> read_double(const Json& value);     // any JSON number
Result<bool> read_boolean(const Json& value);      // true or false
Result<std::string> read_text(const Json& value);  // a string

enum class FieldKind { Integer, Double, Boolean, Text, List };

struct FieldSpec {
  std::string_view key;
  std::string_view alias;  // empty when the field has none
  FieldKind kind;
  bool required;
  // For a List field: reads one element (index from 0); the first failure rejects it.
  std::function<Status(const Json& element)> read_element = {};
};

// Where each field of a record was found: null for a field absent or given as null.
using FieldSlots = std::vector<const Json*>;

// Reads an argument record: an object by key (unknown keys skipped, a key or its alias
// only once) or an array of exactly one element per field in field order. Every found
// value is type-checked (List elements are read with their reader); then the first
// required field that was not given is reported.
Result<FieldSlots> read_record(const Json& value, std::string_view record_name, std::span<const FieldSpec> fields);

// A short description of a JSON value for error texts ("a string", "null", "3.5").
std::string describe_json(const Json& value);

}  // namespace corvanta
