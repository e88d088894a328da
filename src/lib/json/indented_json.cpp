#include "lib/json/indented_json.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "lib/json/json_text.h"

namespace corvanta {

namespace {

// The text is read once into a flat list of values in document order; a container's
// members follow it, and `end` is the index just past its last one. Numbers and strings
// keep their place in the text: nothing of a large string is copied until it is written.
struct Node {
  enum class Kind : uint8_t { Null, True, False, Number, String, Array, Object };
  Kind kind = Kind::Null;
  // A string written as it stands: no escape and nothing outside printable ASCII.
  bool plain = false;
  uint32_t end = 0;
  std::string_view text;  // a number's token; the characters between a string's quotes
};

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

constexpr uint64_t has_zero_byte(uint64_t word) { return (word - kOnes) & ~word & kHighs; }

// Whether any of eight string bytes may need a closer look: a control character, a
// quotation mark, a backslash or a byte outside ASCII. It never misses one; it may flag a
// word that holds none, which is then only looked at byte by byte.
constexpr bool needs_look(uint64_t word) {
  const uint64_t below_space = (word - kOnes * 0x20) & ~word & kHighs;
  return ((word & kHighs) | below_space | has_zero_byte(word ^ (kOnes * '"')) | has_zero_byte(word ^ (kOnes * '\\'))) !=
         0;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  Result<std::vector<Node>> read() {
    skip_space();
    if (!value(0)) return failure();
    skip_space();
    if (pos_ != text_.size()) return failure();
    return std::move(nodes_);
  }

 private:
  Error failure() const {
    if (too_deep_) return fail("JSON nested deeper than " + std::to_string(kIndentedJsonMaxDepth) + " levels");
    return fail("invalid JSON at byte " + std::to_string(pos_));
  }

  void skip_space() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++pos_;
    }
  }

  bool literal(std::string_view word, Node::Kind kind) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    nodes_.push_back(Node{.kind = kind, .end = static_cast<uint32_t>(nodes_.size() + 1), .text = {}});
    return true;
  }

  bool digits() {
    const size_t start = pos_;
    while (pos_ < text_.size() && g_ascii_isdigit(text_[pos_])) ++pos_;
    return pos_ > start;
  }

  bool number() {
    const size_t start = pos_;
    if (text_[pos_] == '-') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '0') {
      ++pos_;
    } else if (!digits()) {
      return false;
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (!digits()) return false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (!digits()) return false;
    }
    nodes_.push_back(Node{.kind = Node::Kind::Number,
                          .end = static_cast<uint32_t>(nodes_.size() + 1),
                          .text = text_.substr(start, pos_ - start)});
    return true;
  }

  // At the opening quotation mark.
  bool string() {
    const size_t start = ++pos_;
    bool plain = true;
    const char* data = text_.data();
    while (true) {
      while (pos_ + 8 <= text_.size()) {
        uint64_t word;
        std::memcpy(&word, data + pos_, sizeof word);
        if (needs_look(word)) break;
        pos_ += 8;
      }
      if (pos_ >= text_.size()) return false;
      const auto c = static_cast<unsigned char>(data[pos_]);
      if (c == '"') break;
      if (c < 0x20) return false;
      if (c == '\\') {
        plain = false;
        if (!escape()) return false;
        continue;
      }
      if (c >= 0x80) plain = false;
      ++pos_;
    }
    nodes_.push_back(Node{.kind = Node::Kind::String,
                          .plain = plain,
                          .end = static_cast<uint32_t>(nodes_.size() + 1),
                          .text = text_.substr(start, pos_ - start)});
    ++pos_;
    return true;
  }

  // At a backslash: steps over one well-formed escape.
  bool escape() {
    if (pos_ + 1 >= text_.size()) return false;
    const char kind = text_[pos_ + 1];
    if (std::strchr("\"\\/bfnrt", kind) && kind != '\0') {
      pos_ += 2;
      return true;
    }
    if (kind != 'u' || pos_ + 6 > text_.size()) return false;
    for (size_t i = pos_ + 2; i < pos_ + 6; ++i) {
      if (g_ascii_xdigit_value(text_[i]) < 0) return false;
    }
    pos_ += 6;
    return true;
  }

  bool container(int depth, char close, Node::Kind kind) {
    if (depth >= kIndentedJsonMaxDepth) {
      too_deep_ = true;
      return false;
    }
    const size_t self = nodes_.size();
    nodes_.push_back(Node{.kind = kind, .end = 0, .text = {}});
    ++pos_;
    skip_space();
    if (pos_ < text_.size() && text_[pos_] == close) {
      ++pos_;
    } else {
      while (true) {
        if (kind == Node::Kind::Object) {
          if (pos_ >= text_.size() || text_[pos_] != '"' || !string()) return false;
          skip_space();
          if (pos_ >= text_.size() || text_[pos_] != ':') return false;
          ++pos_;
          skip_space();
        }
        if (!value(depth + 1)) return false;
        skip_space();
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] == close) {
          ++pos_;
          break;
        }
        if (text_[pos_] != ',') return false;
        ++pos_;
        skip_space();
      }
    }
    nodes_[self].end = static_cast<uint32_t>(nodes_.size());
    return true;
  }

  bool value(int depth) {
    if (pos_ >= text_.size()) return false;
    switch (text_[pos_]) {
      case '{': return container(depth, '}', Node::Kind::Object);
      case '[': return container(depth, ']', Node::Kind::Array);
      case '"': return string();
      case 't': return literal("true", Node::Kind::True);
      case 'f': return literal("false", Node::Kind::False);
      case 'n': return literal("null", Node::Kind::Null);
      default: return number();
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool too_deep_ = false;
  std::vector<Node> nodes_;
};

bool is_surrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// One character from an escape, written as JSON.stringify writes it: a surrogate left
// without its partner keeps an escape, as the well-formed form does.
void append_character(std::string& out, uint32_t code_point) {
  if (code_point < 0x20 || code_point == '"' || code_point == '\\') {
    return append_escape(out, static_cast<unsigned char>(code_point));
  }
  if (is_surrogate(code_point)) return append_unicode_escape(out, code_point);
  char utf8[6];
  out.append(utf8, static_cast<size_t>(g_unichar_to_utf8(code_point, utf8)));
}

uint32_t hex_unit(std::string_view four) {
  uint32_t unit = 0;
  for (char c : four) unit = unit * 16 + static_cast<uint32_t>(g_ascii_xdigit_value(c));
  return unit;
}

// The characters of a string token (well-formed, as the reader checked) as JSON.stringify
// writes them, in quotation marks. Bytes that are not UTF-8 become U+FFFD, as the page's
// decoding makes them.
void append_string(std::string& out, const Node& node) {
  out.push_back('"');
  if (node.plain) {
    out.append(node.text);
    out.push_back('"');
    return;
  }
  std::string_view text = node.text;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t slash = text.find('\\', pos);
    append_json_string_body(out, text.substr(pos, slash == std::string_view::npos ? slash : slash - pos));
    if (slash == std::string_view::npos) break;
    const char kind = text[slash + 1];
    pos = slash + 2;
    if (kind != 'u') {
      static constexpr std::string_view kFrom = "\"\\/bfnrt";
      static constexpr std::string_view kTo = "\"\\/\b\f\n\r\t";
      append_character(out, static_cast<unsigned char>(kTo[kFrom.find(kind)]));
      continue;
    }
    uint32_t unit = hex_unit(text.substr(pos, 4));
    pos += 4;
    if (unit >= 0xD800 && unit <= 0xDBFF && text.substr(pos, 2) == "\\u") {
      const uint32_t low = hex_unit(text.substr(pos + 2, 4));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        pos += 6;
      }
    }
    append_character(out, unit);
  }
  out.push_back('"');
}

// Where an out-of-range number lies: above every double (written null, as infinity
// is) or below the smallest (zero).
bool overflows(std::string_view token) {
  size_t pos = token.front() == '-' ? 1 : 0;
  int64_t magnitude = 0;  // the decimal exponent of the first significant digit, roughly
  bool seen_digit = false;
  for (; pos < token.size() && g_ascii_isdigit(token[pos]); ++pos) {
    if (seen_digit || token[pos] != '0') ++magnitude, seen_digit = true;
  }
  if (pos < token.size() && token[pos] == '.') {
    for (++pos; pos < token.size() && g_ascii_isdigit(token[pos]); ++pos) {
      if (seen_digit) continue;
      if (token[pos] != '0') seen_digit = true; else --magnitude;
    }
  }
  int64_t exponent = 0;
  if (pos < token.size()) {
    ++pos;  // e or E
    const bool negative = token[pos] == '-';
    if (token[pos] == '+' || token[pos] == '-') ++pos;
    for (; pos < token.size(); ++pos) exponent = std::min<int64_t>(exponent * 10 + (token[pos] - '0'), 1'000'000);
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

void append_number(std::string& out, std::string_view token) {
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    value = overflows(token) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  append_js_number(out, value);
}

// The index of a key the engine treats as an array index (the canonical decimal form of 0
// to 2^32 - 2), or none.
std::optional<uint64_t> array_index(std::string_view quoted) {
  const std::string_view digits = quoted.substr(1, quoted.size() - 2);
  if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (!g_ascii_isdigit(c)) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value >= 0xFFFFFFFFULL) return std::nullopt;
  return value;
}

struct Member {
  std::string key;                 // as written, in quotation marks; the same text for the same key
  uint32_t value;                  // node index
  std::optional<uint64_t> index;   // when the key is an array index
};

// Below this a plain string is copied into the pieces; a longer one goes out as it stands
// in the text, never copied.
constexpr size_t kDirectStringBytes = 64 * 1024;

class Writer {
 public:
  // With a sink, the text goes out in pieces of about kIndentedJsonPieceBytes; else it all
  // stays in `out`.
  Writer(const std::vector<Node>& nodes, std::string& out, const JsonPieceSink* sink)
      : nodes_(nodes), out_(out), sink_(sink) {}

  Status finish() {
    flush();
    return std::move(status_);
  }

  void value(uint32_t index, int depth) {
    const Node& node = nodes_[index];
    switch (node.kind) {
      case Node::Kind::Null: out_.append("null"); return;
      case Node::Kind::True: out_.append("true"); return;
      case Node::Kind::False: out_.append("false"); return;
      case Node::Kind::Number: return append_number(out_, node.text);
      case Node::Kind::String: return string(node);
      case Node::Kind::Array: return array(index, depth);
      case Node::Kind::Object: return object(index, depth);
    }
  }

 private:
  void flush() {
    if (!sink_ || out_.empty()) return;
    if (status_) status_ = (*sink_)(out_);
    out_.clear();
  }

  void flush_when_full() {
    if (out_.size() >= kIndentedJsonPieceBytes) flush();
  }

  void string(const Node& node) {
    if (!sink_ || !node.plain || node.text.size() < kDirectStringBytes) return append_string(out_, node);
    out_.push_back('"');
    flush();
    if (status_) status_ = (*sink_)(node.text);
    out_.push_back('"');
  }

  void line(int depth) {
    out_.push_back('\n');
    out_.append(static_cast<size_t>(depth) * 2, ' ');
  }

  void array(uint32_t index, int depth) {
    const uint32_t end = nodes_[index].end;
    if (index + 1 == end) return out_.append("[]"), void();
    out_.push_back('[');
    for (uint32_t item = index + 1; item < end && status_; item = nodes_[item].end) {
      if (item != index + 1) out_.push_back(',');
      line(depth + 1);
      value(item, depth + 1);
      flush_when_full();
    }
    line(depth);
    out_.push_back(']');
  }

  void object(uint32_t index, int depth) {
    const uint32_t end = nodes_[index].end;
    if (index + 1 == end) return out_.append("{}"), void();
    std::vector<Member> members = ordered_members(index + 1, end);
    out_.push_back('{');
    for (size_t i = 0; i < members.size() && status_; ++i) {
      if (i > 0) out_.push_back(',');
      line(depth + 1);
      out_.append(members[i].key);
      out_.append(": ");
      value(members[i].value, depth + 1);
      flush_when_full();
    }
    line(depth);
    out_.push_back('}');
  }

  // The members as the engine lists them once the object is read.
  std::vector<Member> ordered_members(uint32_t first, uint32_t end) {
    std::vector<Member> members;
    std::unordered_map<std::string, size_t> places;
    bool reorder = false;
    for (uint32_t key = first; key < end; key = nodes_[key + 1].end) {
      std::string quoted;
      append_string(quoted, nodes_[key]);
      // A repeated key keeps the place it was first read at and the value it was last given.
      const auto [place, added] = places.try_emplace(quoted, members.size());
      if (!added) {
        members[place->second].value = key + 1;
        continue;
      }
      const std::optional<uint64_t> index = array_index(quoted);
      reorder = reorder || index.has_value();
      members.push_back(Member{std::move(quoted), key + 1, index});
    }
    if (reorder) {
      const auto indexed =
          std::stable_partition(members.begin(), members.end(), [](const Member& m) { return m.index.has_value(); });
      std::sort(members.begin(), indexed, [](const Member& a, const Member& b) { return *a.index < *b.index; });
    }
    return members;
  }

  const std::vector<Node>& nodes_;
  std::string& out_;
  const JsonPieceSink* sink_;
  Status status_;
};

}  // namespace

void append_js_number(std::string& out, double value) {
  if (!std::isfinite(value)) return out.append("null"), void();
  if (value == 0) return out.push_back('0');  // -0 too
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  (void)error;  // 32 bytes hold every shortest form
  std::string_view form(buffer, static_cast<size_t>(end - buffer));
  if (form.front() == '-') {
    out.push_back('-');
    form.remove_prefix(1);
  }
  const size_t e = form.find('e');
  std::string digits(form.substr(0, e));
  if (digits.size() > 1) digits.erase(1, 1);  // the point
  int exponent = 0;
  std::from_chars(form.data() + e + 1 + (form[e + 1] == '+'), form.data() + form.size(), exponent);
  // As the language defines it: k digits, the point after n of them.
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;
  if (k <= n && n <= 21) {
    out.append(digits);
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<size_t>(n));
    out.push_back('.');
    out.append(digits, static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    out.append("0.");
    out.append(static_cast<size_t>(-n), '0');
    out.append(digits);
  } else {
    out.push_back(digits.front());
    if (k > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('e');
    out.push_back(n - 1 >= 0 ? '+' : '-');
    out.append(std::to_string(std::abs(n - 1)));
  }
}

Result<std::string> indented_json(std::string_view json) {
  Result<std::vector<Node>> nodes = Reader(json).read();
  if (!nodes) return std::move(nodes).take_error();
  std::string out;
  // Room for the text, its indentation and the space after each key, for shallow values.
  out.reserve(json.size() + nodes->size() * 16);
  Writer writer(*nodes, out, nullptr);
  writer.value(0, 0);
  return out;
}

Status write_indented_json(std::string_view json, const JsonPieceSink& sink) {
  Result<std::vector<Node>> nodes = Reader(json).read();
  if (!nodes) return std::move(nodes).take_error();
  std::string piece;
  piece.reserve(kIndentedJsonPieceBytes + kDirectStringBytes);
  Writer writer(*nodes, piece, &sink);
  writer.value(0, 0);
  return writer.finish();
}

}  // namespace corvanta
