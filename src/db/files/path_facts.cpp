#include "db/files/path_facts.h"

#include <glib.h>

namespace corvanta {

namespace {

enum class Step { Root, CurDir, ParentDir, Normal };

struct Component {
  Step step;
  std::string_view text;
};

// The last two components of a path and how many it has: repeated and trailing slashes
// fold away and "." counts only as the first component of a relative path. Only the tail
// is kept, since every fact here is read from the end of the path (this runs for every
// node that is added or generated).
struct PathTail {
  size_t count = 0;
  Component last{Step::Root, {}};
  Component before{Step::Root, {}};
};

PathTail path_tail(std::string_view path) {
  PathTail tail;
  const auto push = [&tail](Component part) {
    tail.before = tail.last;
    tail.last = part;
    ++tail.count;
  };
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    push({Step::Root, path.substr(0, 1)});
    pos = 1;
  }
  bool first = tail.count == 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    size_t end = slash == std::string_view::npos ? path.size() : slash;
    std::string_view segment = path.substr(pos, end - pos);
    if (segment == ".") {
      if (first) push({Step::CurDir, segment});
    } else if (segment == "..") {
      push({Step::ParentDir, segment});
    } else if (!segment.empty()) {
      push({Step::Normal, segment});
    }
    if (!segment.empty()) first = false;
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return tail;
}

// Unicode White_Space: GLib's space test plus LINE TABULATION and NEXT LINE, which it
// counts as controls.
bool is_white_space(gunichar c) { return c == 0x0B || c == 0x85 || g_unichar_isspace(c); }

// GLib's case mappings stop at a NUL byte whatever length they are given, so the text is
// mapped piece by piece between its NULs and every NUL is kept in place.
template <gchar* (*Map)(const gchar*, gssize)>
std::string map_case(std::string_view utf8) {
  std::string result;
  result.reserve(utf8.size());
  size_t start = 0;
  while (true) {
    size_t nul = utf8.find('\0', start);
    size_t end = nul == std::string_view::npos ? utf8.size() : nul;
    if (end > start) {
      gchar* mapped = Map(utf8.data() + start, static_cast<gssize>(end - start));
      result.append(mapped);
      g_free(mapped);
    }
    if (nul == std::string_view::npos) break;
    result.push_back('\0');
    start = nul + 1;
  }
  return result;
}

}  // namespace

std::optional<std::string_view> last_component(std::string_view path) {
  const PathTail tail = path_tail(path);
  if (tail.count == 0 || tail.last.step != Step::Normal) return std::nullopt;
  return tail.last.text;
}

std::optional<std::string_view> parent_path(std::string_view path) {
  const PathTail tail = path_tail(path);
  if (tail.count == 0 || tail.last.step == Step::Root) return std::nullopt;
  if (tail.count == 1) return std::string_view{};
  // The parent spans from the path's start to the end of its second-to-last component.
  size_t end = static_cast<size_t>(tail.before.text.data() - path.data()) + tail.before.text.size();
  return path.substr(0, end);
}

std::optional<std::string_view> extension_of(std::string_view name) {
  if (name == "..") return std::nullopt;
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

bool is_valid_utf8(std::string_view text) {
  // Most stored text is ASCII; only text with high bytes needs the full check.
  bool ascii = true;
  for (unsigned char c : text) ascii &= c < 0x80;
  if (ascii) return true;
  // g_utf8_validate_len refuses NUL bytes, which are valid UTF-8: check between them.
  size_t start = 0;
  while (start <= text.size()) {
    size_t nul = text.find('\0', start);
    size_t end = nul == std::string_view::npos ? text.size() : nul;
    if (!g_utf8_validate_len(text.data() + start, end - start, nullptr)) return false;
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

std::string unicode_upper(std::string_view utf8) { return map_case<g_utf8_strup>(utf8); }

std::string unicode_lower(std::string_view utf8) { return map_case<g_utf8_strdown>(utf8); }

std::string trim_unicode_space(std::string_view utf8) {
  const char* begin = utf8.data();
  const char* end = begin + utf8.size();
  while (begin < end) {
    const char* next = g_utf8_find_next_char(begin, end);
    if (!next) next = end;
    if (!is_white_space(g_utf8_get_char(begin))) break;
    begin = next;
  }
  while (end > begin) {
    const char* previous = g_utf8_find_prev_char(begin, end);
    if (!previous) previous = begin;
    if (!is_white_space(g_utf8_get_char(previous))) break;
    end = previous;
  }
  return std::string(begin, end);
}

}  // namespace corvanta
