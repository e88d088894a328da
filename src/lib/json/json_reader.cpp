/*
 * Parses JSON text through the library's SAX interface and then checks argument records against
 * field lists. StrictBuilder keeps a stack of open containers and one pending slot for the value
 * that follows a key. It stops at a repeated key, a container past the depth limit, or an
 * overflowing number, and writes the reason into the shared result. parse_strict then refuses text
 * that holds a NUL byte and clears any partly built value. read_record matches an object's members
 * by key or alias, or an array's elements by position, type-checks each with check_field, and only
 * then reports missing required fields.
 */
#include "lib/json/json_reader.h"

#include <limits>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "lib/json/json_text.h"

namespace corvanta {

namespace {

// Builds the value like the library's own DOM parser, but stops at the first key that
// an object already holds (the library would silently keep the last one), and at the
// first container that would open deeper than the limit, before reading anything inside
// it. Ordered objects are filled by appending: the key check has been done already.
template <class Value>
class StrictBuilder {
 public:
  // A max_depth of 0 turns the depth check in open() off; parse_json_strict passes 0.
  StrictBuilder(ParsedJsonOf<Value>& result, size_t max_depth) : result_(result), max_depth_(max_depth) {}

  // Each SAX callback returns false to stop the library at once; the scalar ones only place their
  // value through put().
  bool null() { return put(nullptr) != nullptr; }
  bool boolean(bool value) { return put(value) != nullptr; }
  bool number_integer(typename Value::number_integer_t value) { return put(value) != nullptr; }
  bool number_unsigned(typename Value::number_unsigned_t value) { return put(value) != nullptr; }
  bool number_float(typename Value::number_float_t value, const typename Value::string_t&) {
    return put(value) != nullptr;
  }
  bool string(typename Value::string_t& value) { return put(std::move(value)) != nullptr; }
  bool binary(typename Value::binary_t& value) { return put(Value::binary(std::move(value))) != nullptr; }

  bool start_object(std::size_t) { return open(Value::object()); }
  // The library calls key() before each member's value, and put() fills the slot prepared here.
  // For the ordered Json the members are a vector, so repeats are found in a per-object set of
  // seen keys; the map-based value can be searched directly. The error is filed under the
  // top-level key: for {"a":{"b":1,"b":2}} the error is duplicate key "b" and error_key is "a".
  // When the outermost container is an array, error_key is empty.
  bool key(typename Value::string_t& name) {
    Open& object = open_.back();
    auto& members = object.value->template get_ref<typename Value::object_t&>();
    bool fresh = true;
    if constexpr (kOrdered) {
      fresh = object.keys.insert(name).second;
    } else {
      fresh = members.find(name) == members.end();
    }
    if (!fresh) {
      result_.error = "duplicate key \"" + printable_text(name) + "\"";
      result_.error_key = printable_text(open_.size() == 1 ? name : latest_key(open_.front()));
      return false;
    }
    if constexpr (kOrdered) {
      // pending_ points into the members vector. It stays valid because a container only grows
      // while it is the innermost open one. The same holds for the Open pointers kept into arrays.
      members.emplace_back(std::move(name), nullptr);
      pending_ = &members.back().second;
    } else {
      // Map nodes do not move, so the stored key address stays usable for error reports.
      auto placed = members.emplace(std::move(name), nullptr).first;
      object.latest = &placed->first;
      pending_ = &placed->second;
    }
    return true;
  }
  // Bracket matching is the library's job; closing only pops the stack.
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return open(Value::array()); }
  bool end_array() {
    open_.pop_back();
    return true;
  }

  // An overflowing number is reported under the key of the value being read. Any other failure
  // uses the library's message, whose quoted text is made printable, and leaves error_key empty.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    if (error.id == kNumberOverflow) {
      result_.error = "number out of range";
      result_.error_key = printable_text(innermost_key());
      return false;
    }
    result_.error = printable_text(error.what());  // it quotes the text where parsing stopped
    return false;
  }

 private:
  static constexpr bool kOrdered = std::is_same_v<Value, Json>;
  // The library's code for a number whose value a double cannot hold.
  static constexpr int kNumberOverflow = 406;

  struct Open {
    Value* value;
    std::unordered_set<std::string> keys = {};  // ordered objects only
    const std::string* latest = nullptr;        // unordered objects only: the key read last
  };

  // The check comes before put(), so a refused container is never added. With max_depth 2, the
  // third '[' of "[[[" finds two open containers and stops the parse.
  bool open(Value empty) {
    if (max_depth_ && open_.size() >= max_depth_) {
      result_.error = "nested deeper than " + std::to_string(max_depth_) + " levels";
      result_.too_deep = true;
      return false;
    }
    open_.push_back({put(std::move(empty))});
    return true;
  }

  // A static empty string, so the references handed out by latest_key never dangle.
  static const std::string& no_key() {
    static const std::string kNone;
    return kNone;
  }

  // The key whose value is being read in an open object. Ordered members are appended
  // as the text gives them, each key before its value: the last one is that key.
  static const std::string& latest_key(const Open& open) {
    // An array has no key; only the nearest object's key is meaningful.
    if (!open.value->is_object()) return no_key();
    if constexpr (kOrdered) {
      const auto& members = open.value->template get_ref<const typename Value::object_t&>();
      return members.empty() ? no_key() : members.back().first;
    } else {
      return open.latest ? *open.latest : no_key();
    }
  }

  // The key of the value being read: that of the nearest enclosing object.
  const std::string& innermost_key() const {
    // Walks outward from the innermost container. For {"a":[1e999]} the array is skipped and the
    // overflow is reported under "a".
    for (auto open = open_.rbegin(); open != open_.rend(); ++open) {
      if (open->value->is_object()) return latest_key(*open);
    }
    return no_key();
  }

  // Places a value where the text puts it: the root, after a key, or at an array's end.
  template <class T>
  Value* put(T&& value) {
    // With nothing open, the value is the whole document.
    if (open_.empty()) {
      result_.value = Value(std::forward<T>(value));
      return &result_.value;
    }
    Value* container = open_.back().value;
    if (container->is_array()) {
      auto& elements = container->template get_ref<typename Value::array_t&>();
      elements.emplace_back(std::forward<T>(value));
      return &elements.back();
    }
    // Inside an object the value goes to the slot key() prepared. exchange() clears pending_ so
    // each slot is filled only once.
    Value* slot = std::exchange(pending_, nullptr);
    *slot = Value(std::forward<T>(value));
    return slot;
  }

  ParsedJsonOf<Value>& result_;
  size_t max_depth_;
  std::vector<Open> open_;
  Value* pending_ = nullptr;
};

// The library's reader takes a NUL byte for the end of the text and ignores whatever
// follows it; JSON has no place for a raw NUL, so a text that read well is refused when
// it holds one. Looking only then keeps a refusal at the depth limit from reading on.
template <class Value>
ParsedJsonOf<Value> parse_strict(std::string_view text, size_t max_depth) {
  ParsedJsonOf<Value> result;
  StrictBuilder<Value> builder(result, max_depth);
  // The pointer pair bounds the read, so the view needs no terminator.
  bool parsed = Value::sax_parse(text.data(), text.data() + text.size(), &builder);
  // This fallback keeps ok() false whenever the parse fails, even if no callback wrote a reason.
  if (!parsed && result.error.empty()) result.error = "malformed JSON";
  if (size_t nul = text.find('\0'); parsed && nul != std::string_view::npos) {
    result.error = "a NUL byte at offset " + std::to_string(nul);
    parsed = false;
  }
  // A failed parse never hands back a partly built tree.
  if (!parsed) result.value = nullptr;
  return result;
}

// These texts are shared by check_field and the read_* functions, so both describe a type in the
// same words.
std::string_view expected_text(FieldKind kind) {
  switch (kind) {
    case FieldKind::Integer: return "an integer within the signed 64-bit range";
    case FieldKind::Double: return "a number";
    case FieldKind::Boolean: return "true or false";
    case FieldKind::Text: return "a string";
    case FieldKind::List: return "an array";
  }
  return "a value";
}

// Produces, for example, "expected a string, found 3.5".
Error expected(std::string_view what, const Json& found) {
  std::string text = "expected ";
  text.append(what).append(", found ").append(describe_json(found));
  return Error{std::move(text)};
}

// A null counts as absent: it is an error only for a required field. Each number kind goes through
// read_integer or read_double, so the rules match reading a single value. A List element's error
// gets its position, as in "at index 2: expected a string, found null".
Status check_field(const FieldSpec& field, const Json& value) {
  if (value.is_null()) {
    if (field.required) return expected(expected_text(field.kind), value);
    return {};
  }
  switch (field.kind) {
    case FieldKind::Integer:
      if (auto read = read_integer(value); !read) return std::move(read).take_error();
      return {};
    case FieldKind::Double:
      if (auto read = read_double(value); !read) return std::move(read).take_error();
      return {};
    case FieldKind::Boolean:
      if (!value.is_boolean()) return expected(expected_text(field.kind), value);
      return {};
    case FieldKind::Text:
      if (!value.is_string()) return expected(expected_text(field.kind), value);
      return {};
    case FieldKind::List: {
      if (!value.is_array()) return expected(expected_text(field.kind), value);
      size_t index = 0;
      for (const Json& element : value) {
        if (auto read = field.read_element(element); !read) {
          return fail("at index " + std::to_string(index) + ": " + read.error());
        }
        ++index;
      }
      return {};
    }
  }
  return {};
}

// Produces, for example, key "x": expected a number, found "a string".
Error field_error(std::string_view key, const std::string& message) {
  std::string text = "key \"";
  text.append(key).append("\": ").append(message);
  return Error{std::move(text)};
}

// For a record "point" with 2 fields this gives "expected point as an object or an array of 2
// elements".
std::string record_shape(std::string_view record_name, size_t field_count) {
  std::string text = "expected ";
  text.append(record_name).append(" as an object or an array of ").append(std::to_string(field_count));
  text.append(field_count == 1 ? " element" : " elements");
  return text;
}

}  // namespace

ParsedJson parse_json_strict(std::string_view text) { return parse_strict<Json>(text, 0); }

ParsedJsonOf<nlohmann::json> parse_json_strict_limited(std::string_view text, size_t max_depth) {
  return parse_strict<nlohmann::json>(text, max_depth);
}

// The library stores non-negative integers as unsigned, so the bound must be checked here:
// 9223372036854775808 is refused. A float such as 3.0 is neither integer kind and is refused as
// well.
Result<int64_t> read_integer(const Json& value) {
  if (value.is_number_unsigned()) {
    auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return expected(expected_text(FieldKind::Integer), value);
    }
    return static_cast<int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return expected(expected_text(FieldKind::Integer), value);
}

// Integers are converted to double, so values beyond 2^53 may round.
Result<double> read_double(const Json& value) {
  if (!value.is_number()) return expected(expected_text(FieldKind::Double), value);
  return value.get<double>();
}

Result<bool> read_boolean(const Json& value) {
  if (!value.is_boolean()) return expected(expected_text(FieldKind::Boolean), value);
  return value.get<bool>();
}

Result<std::string> read_text(const Json& value) {
  if (!value.is_string()) return expected(expected_text(FieldKind::Text), value);
  return value.get_ref<const std::string&>();
}

// The slots point into `value` and are valid only while it lives. Each object key is matched by a
// linear scan over key and alias, and keys that match nothing are skipped. `given` catches a field
// named twice through its alias: with key "name" and alias "title", {"name":1,"title":2} fails as
// duplicate key "name" (also given as "title").
Result<FieldSlots> read_record(const Json& value, std::string_view record_name, std::span<const FieldSpec> fields) {
  FieldSlots slots(fields.size(), nullptr);
  if (value.is_object()) {
    std::vector<bool> given(fields.size(), false);
    for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
      size_t index = 0;
      while (index < fields.size() && key != fields[index].key &&
             (fields[index].alias.empty() || key != fields[index].alias)) {
        ++index;
      }
      if (index == fields.size()) continue;
      const FieldSpec& field = fields[index];
      if (given[index]) {
        std::string text = "duplicate key \"";
        text.append(field.key).append("\"");
        if (key != field.key) text.append(" (also given as \"").append(key).append("\")");
        return fail(std::move(text));
      }
      given[index] = true;
      // The error names the key as the text spelled it, which may be the alias.
      if (auto checked = check_field(field, member); !checked) return field_error(key, checked.error());
      // A null member leaves its slot empty, so null and absent look the same to the caller.
      if (!member.is_null()) slots[index] = &member;
    }
  } else if (value.is_array()) {
    // An array must hold exactly one element per field; there are no optional trailing elements.
    if (value.size() != fields.size()) {
      return fail(record_shape(record_name, fields.size()) + ", found an array of " + std::to_string(value.size()) +
                  (value.size() == 1 ? " element" : " elements"));
    }
    for (size_t index = 0; index < fields.size(); ++index) {
      const Json& member = value[index];
      if (auto checked = check_field(fields[index], member); !checked) {
        return field_error(fields[index].key, checked.error());
      }
      if (!member.is_null()) slots[index] = &member;
    }
  } else {
    return fail(record_shape(record_name, fields.size()) + ", found " + describe_json(value));
  }
  // Runs after every type check, so a wrongly typed value is reported before a missing key.
  for (size_t index = 0; index < fields.size(); ++index) {
    if (fields[index].required && !slots[index]) {
      std::string text = "missing required key \"";
      text.append(fields[index].key).append("\"");
      return fail(std::move(text));
    }
  }
  return slots;
}

// Numbers are written with dump() so the message shows the exact value found; booleans show their
// literal.
std::string describe_json(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return value.dump();
    case Json::value_t::discarded: break;
  }
  return "a value";
}

}  // namespace corvanta
