/*
 * Escapes text for JSON strings and error messages, and formats numbers, always appending to a
 * caller's string. Both escapers walk the text once: ASCII is copied or escaped, and each byte of
 * 0x80 or above starts a sequence that utf8_sequence checks. A well-formed sequence is copied;
 * each maximal ill-formed part becomes one replacement character. The number writers use
 * std::to_chars into stack buffers, and JsonWriter's list overloads write each element as a
 * number.
 */
#include "lib/json/json_text.h"

#include <charconv>
#include <cmath>

namespace corvanta {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool in_range(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// Length of the well-formed UTF-8 sequence at text[pos], or 0 when it is ill-formed;
// `consumed` is then the length of the maximal subpart to replace (at least 1).
size_t utf8_sequence(std::string_view text, size_t pos, size_t& consumed) {
  // The else branch takes C0, C1, F5 to FF and stray continuation bytes, one byte each. The
  // narrowed second-byte ranges refuse overlong forms (E0 needs A0 or above, F0 needs 90 or
  // above).
  auto lead = static_cast<unsigned char>(text[pos]);
  size_t length = 0;
  unsigned char second_low = 0x80, second_high = 0xBF;
  if (in_range(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (lead == 0xE0) {
    length = 3, second_low = 0xA0;
  } else if (in_range(lead, 0xE1, 0xEC) || lead == 0xEE || lead == 0xEF) {
    length = 3;
  } else if (lead == 0xED) {
    length = 3, second_high = 0x9F;  // no surrogates
  } else if (lead == 0xF0) {
    length = 4, second_low = 0x90;
  } else if (in_range(lead, 0xF1, 0xF3)) {
    length = 4;
  } else if (lead == 0xF4) {
    length = 4, second_high = 0x8F;  // nothing above U+10FFFF
  } else {
    consumed = 1;
    return 0;
  }
  // A missing or bad continuation byte ends the subpart before that byte, so it is read again as a
  // new lead. For E2 82 41, 41 fails at i=2: one replacement covers two bytes, then 'A' is copied.
  for (size_t i = 1; i < length; ++i) {
    if (pos + i >= text.size()) {
      consumed = i;
      return 0;
    }
    auto byte = static_cast<unsigned char>(text[pos + i]);
    bool fits = i == 1 ? in_range(byte, second_low, second_high) : in_range(byte, 0x80, 0xBF);
    if (!fits) {
      consumed = i;
      return 0;
    }
  }
  consumed = length;
  return length;
}

bool needs_escape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

}  // namespace

// Only the low 16 bits are written; the callers here pass single bytes.
void append_unicode_escape(std::string& out, uint32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  const char escaped[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                           kHex[unit & 0xF]};
  out.append(escaped, sizeof escaped);
}

void append_escape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"': out.append("\\\""); return;
    case '\\': out.append("\\\\"); return;
    case '\b': out.append("\\b"); return;
    case '\f': out.append("\\f"); return;
    case '\n': out.append("\\n"); return;
    case '\r': out.append("\\r"); return;
    case '\t': out.append("\\t"); return;
    default: break;
  }
  append_unicode_escape(out, byte);
}

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  append_json_string_body(out, text);
  out.push_back('"');
}

void append_json_string_body(std::string& out, std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    // Copy the longest run of plain ASCII in one go.
    size_t run = pos;
    while (run < text.size()) {
      auto byte = static_cast<unsigned char>(text[run]);
      if (byte >= 0x80 || needs_escape(byte)) break;
      ++run;
    }
    out.append(text.data() + pos, run - pos);
    pos = run;
    if (pos == text.size()) break;

    auto byte = static_cast<unsigned char>(text[pos]);
    // A byte below 0x80 that ended the run is one that needs_escape() picked out.
    if (byte < 0x80) {
      append_escape(out, byte);
      ++pos;
      continue;
    }
    size_t consumed = 0;
    size_t length = utf8_sequence(text, pos, consumed);
    if (length) {
      out.append(text.data() + pos, length);
    } else {
      out.append(kReplacement);
    }
    pos += consumed;
  }
}

std::string printable_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        append_unicode_escape(out, byte);
      } else {
        out.push_back(static_cast<char>(byte));
      }
      ++pos;
      continue;
    }
    size_t consumed = 0;
    size_t length = utf8_sequence(text, pos, consumed);
    if (!length) {
      out.append(kReplacement);
    } else if (byte == 0xC2 && static_cast<unsigned char>(text[pos + 1]) < 0xA0) {
      append_unicode_escape(out, static_cast<unsigned char>(text[pos + 1]));  // U+0080 to U+009F
    } else {
      out.append(text.data() + pos, length);
    }
    pos += consumed;
  }
  return out;
}

// to_chars gives the shortest text that reads back to the same double. 1 is written "1" and gets
// ".0"; 1e20 comes out as "1e+20" and is kept as it is.
void append_json_double(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out.append("null");
    return;
  }
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;  // 64 bytes hold every shortest double form
  std::string_view digits(buffer, static_cast<size_t>(end - buffer));
  out.append(digits);
  if (digits.find_first_of(".eE") == std::string_view::npos) out.append(".0");
}

// INT64_MIN needs 20 characters, which fit in 24 bytes.
void append_json_int(std::string& out, int64_t value) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;
  out.append(buffer, static_cast<size_t>(end - buffer));
}

void JsonWriter::value(const std::vector<int64_t>& numbers) {
  begin_array();
  for (int64_t number : numbers) value(number);
  end_array();
}

// Bytes are written as an array of numbers 0 to 255, not as a string.
void JsonWriter::value(const std::vector<uint8_t>& bytes) {
  begin_array();
  for (uint8_t byte : bytes) value(static_cast<int64_t>(byte));
  end_array();
}

}  // namespace corvanta
