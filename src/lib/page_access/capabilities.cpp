/*
 * Decides whether a window's page may call a plugin operation and, for scoped operations, which
 * path or URL it may touch. Each check looks the operation up in the single capability and gathers
 * its patterns. A path is judged after link resolution, against patterns whose $HOME and $DOWNLOAD
 * stand for the folders' real paths, matched segment by segment. A URL is glob-matched whole once
 * its scheme is lower-cased.
 */
#include "lib/page_access/capabilities.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace corvanta {
namespace {

// Empty segments are dropped, so "/a//b/" gives {"a","b"} and "/" gives none. The loop runs while
// start <= size, so a last segment with no trailing slash is still taken.
std::vector<std::string_view> split_segments(std::string_view path) {
  std::vector<std::string_view> segments;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start) segments.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return segments;
}

// "*" matches any run of characters; with crosses_slash false it stays inside a segment.
bool glob_matches(std::string_view pattern, std::string_view text, bool crosses_slash) {
  // This is a backtracking glob. star holds the pattern position of the last "*" and resume the
  // text position where that star began. On a mismatch the star takes one more character and
  // matching restarts after it. For "a*c" against "abc": 'a' matches, "*" sets star=1 and
  // resume=1, 'c' fails on 'b', resume becomes 2, and 'c' matches.
  size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos && (crosses_slash || text[resume] != '/')) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool segments_match(const std::vector<std::string_view>& pattern, size_t pi,
                    const std::vector<std::string_view>& path, size_t si) {
  if (pi == pattern.size()) return si == path.size();
  if (pattern[pi] == "**") {
    for (size_t next = si; next <= path.size(); ++next) {
      if (segments_match(pattern, pi + 1, path, next)) return true;
    }
    return false;
  }
  if (si == path.size()) return false;
  return glob_matches(pattern[pi], path[si], false) && segments_match(pattern, pi + 1, path, si + 1);
}

// An unknown or unresolvable folder stays unknown, so its variable admits nothing.
std::string real_folder(const std::string& folder) {
  if (folder.empty()) return folder;
  Result<std::string> real = resolve_links(folder);
  // An empty string is what expand_pattern reads as an unknown folder, so every pattern using that
  // variable is skipped.
  return real ? *real : std::string();
}

std::string qualified(std::string_view plugin, std::string_view operation) {
  return std::string(plugin) + "." + std::string(operation);
}

}  // namespace

// Keeps a stack of segments: "." is skipped and ".." pops one, so "/a/b/../../.." ends with an
// empty stack and comes back as "/".
std::string normalize_absolute_path(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::string(path);
  std::vector<std::string_view> kept;
  for (std::string_view segment : split_segments(path)) {
    if (segment == ".") continue;
    if (segment == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(segment);
  }
  std::string out;
  for (std::string_view segment : kept) {
    out += '/';
    out += segment;
  }
  return out.empty() ? "/" : out;
}

bool path_matches(std::string_view pattern, std::string_view normalized_path) {
  // Both sides must be absolute. A pattern without a leading '/' reaches here unchanged from
  // normalize_absolute_path and fails at this check.
  if (pattern.empty() || pattern.front() != '/' || normalized_path.empty() || normalized_path.front() != '/') {
    return false;
  }
  return segments_match(split_segments(pattern), 0, split_segments(normalized_path), 0);
}

namespace {

// Replaces a leading "$HOME" or "$DOWNLOAD" and normalises the result.
std::string expand_pattern(std::string_view pattern, const PathVariables& vars) {
  // Gives one of three results: nullopt when the pattern does not start with this variable, an
  // empty string when it does but the folder is unknown, and otherwise the folder with the rest of
  // the pattern appended.
  auto replace_prefix = [&](std::string_view variable, const std::string& value) -> std::optional<std::string> {
    if (pattern.substr(0, variable.size()) != variable) return std::nullopt;
    const std::string_view rest = pattern.substr(variable.size());
    if (!rest.empty() && rest.front() != '/') return std::nullopt;  // "$HOMEX" is no variable
    if (value.empty()) return std::string();  // an unknown folder admits nothing
    return value + std::string(rest);
  };
  if (pattern == "**") return "/**";
  if (auto expanded = replace_prefix("$HOME", vars.home)) return expanded->empty() ? "" : normalize_absolute_path(*expanded);
  if (auto expanded = replace_prefix("$DOWNLOAD", vars.download)) {
    return expanded->empty() ? "" : normalize_absolute_path(*expanded);
  }
  return normalize_absolute_path(pattern);
}

}  // namespace

const AllowedOperation* CapabilityAuthority::find(std::string_view window_label, std::string_view plugin,
                                                  std::string_view operation) const {
  // The authority holds one capability, so any other window label finds nothing.
  if (window_label != capability_.window_label) return nullptr;
  for (const AllowedOperation& op : capability_.operations) {
    if (op.plugin == plugin && op.operation == operation) return &op;
  }
  return nullptr;
}

std::vector<std::string> CapabilityAuthority::patterns_for(const AllowedOperation& op) const {
  // The operation's own patterns come first, then those of each general scope for the same plugin.
  // Any one match admits.
  std::vector<std::string> patterns = op.own_allow;
  for (const PluginScope& scope : capability_.general) {
    if (scope.plugin == op.plugin) patterns.insert(patterns.end(), scope.allow.begin(), scope.allow.end());
  }
  return patterns;
}

Status CapabilityAuthority::check_operation(std::string_view window_label, std::string_view plugin,
                                            std::string_view operation) const {
  if (find(window_label, plugin, operation)) return {};
  return fail(qualified(plugin, operation) + " not allowed: it is not in the capabilities of window \"" +
              std::string(window_label) + "\"");
}

Status CapabilityAuthority::check_path(std::string_view window_label, std::string_view plugin,
                                       std::string_view operation, std::string_view path,
                                       const PathVariables& vars) const {
  const AllowedOperation* op = find(window_label, plugin, operation);
  if (!op) return check_operation(window_label, plugin, operation);
  if (op->scope != ScopeKind::Path) return {};
  if (path.find('\0') != std::string_view::npos) return fail(std::string(kNulPathError));
  const auto refused = [&] {
    return fail("forbidden path: " + std::string(path) + " is outside the allowed scope of " +
                qualified(plugin, operation));
  };
  if (path.empty() || path.front() != '/') return refused();
  const std::vector<std::string> patterns = patterns_for(*op);
  // An operation that may touch every path needs no look at where the path leads.
  if (std::find(patterns.begin(), patterns.end(), "**") != patterns.end()) return {};
  // Judged where the operation really lands: a link under the home folder that points
  // elsewhere admits nothing there. The folders themselves may be links too.
  Result<std::string> real = resolve_links(path);
  // A path that resolve_links cannot resolve is refused rather than judged by its name.
  if (!real) return refused();
  const PathVariables real_vars{real_folder(vars.home), real_folder(vars.download)};
  for (const std::string& pattern : patterns) {
    const std::string expanded = expand_pattern(pattern, real_vars);
    // Empty expansions, from an unknown folder, are skipped, and the first pattern that matches
    // admits.
    if (!expanded.empty() && path_matches(expanded, *real)) return {};
  }
  return refused();
}

Status CapabilityAuthority::check_real_path(std::string_view window_label, std::string_view plugin,
                                            std::string_view operation, std::string_view real_path,
                                            std::string_view shown, const PathVariables& vars) const {
  const AllowedOperation* op = find(window_label, plugin, operation);
  if (!op) return check_operation(window_label, plugin, operation);
  if (op->scope != ScopeKind::Path) return {};
  if (real_path.find('\0') != std::string_view::npos) return fail(std::string(kNulPathError));
  const std::vector<std::string> patterns = patterns_for(*op);
  if (std::find(patterns.begin(), patterns.end(), "**") != patterns.end()) return {};
  // Only lexical normalisation happens here, because the kernel already followed the links.
  const std::string normalized = normalize_absolute_path(real_path);
  const PathVariables real_vars{real_folder(vars.home), real_folder(vars.download)};
  for (const std::string& pattern : patterns) {
    const std::string expanded = expand_pattern(pattern, real_vars);
    if (!expanded.empty() && path_matches(expanded, normalized)) return {};
  }
  return fail("forbidden path: " + std::string(shown) + " is outside the allowed scope of " +
              qualified(plugin, operation));
}

Status CapabilityAuthority::check_url(std::string_view window_label, std::string_view plugin,
                                      std::string_view operation, std::string_view url) const {
  const AllowedOperation* op = find(window_label, plugin, operation);
  if (!op) return check_operation(window_label, plugin, operation);
  if (op->scope != ScopeKind::Url) return {};
  // Schemes are case-insensitive; the patterns spell them in lower case.
  std::string folded(url);
  const size_t colon = folded.find(':');
  for (size_t i = 0; i < colon && colon != std::string::npos; ++i) {
    folded[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(folded[i])));
  }
  for (const std::string& pattern : patterns_for(*op)) {
    if (glob_matches(pattern, folded, true)) return {};
  }
  return fail("forbidden URL: " + std::string(url) + " is outside the allowed scope of " +
              qualified(plugin, operation));
}

}  // namespace corvanta
