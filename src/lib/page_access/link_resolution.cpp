#include "lib/page_access/link_resolution.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace corvanta {
namespace {

// Pushes the segments of a path so that the first one ends up on top.
void push_segments(std::vector<std::string>& pending, std::string_view path) {
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) segments.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  pending.insert(pending.end(), segments.rbegin(), segments.rend());
}

void drop_last_segment(std::string& resolved) {
  const size_t slash = resolved.rfind('/');
  resolved.resize(slash == 0 || slash == std::string::npos ? 1 : slash);
}

Result<std::string> read_link(const std::string& path) {
  std::string target(256, '\0');
  while (true) {
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return fail("cannot read the link " + path);
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

}  // namespace

Result<std::string> resolve_links(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return fail(std::string(kNulPathError));
  if (path.empty() || path.front() != '/') return fail("not an absolute path");
  std::vector<std::string> pending;
  push_segments(pending, path);
  std::string resolved = "/";  // holds no link up to its first missing segment
  size_t missing = 0;          // trailing segments of `resolved` that do not exist
  int hops = 0;
  while (!pending.empty()) {
    const std::string segment = std::move(pending.back());
    pending.pop_back();
    if (segment == ".") continue;
    // Above the missing part nothing is a link, so the parent is the lexical one.
    if (segment == "..") {
      drop_last_segment(resolved);
      if (missing > 0) --missing;
      continue;
    }
    const std::string next = resolved + (resolved == "/" ? "" : "/") + segment;
    struct stat info;
    const bool found = missing == 0 && ::lstat(next.c_str(), &info) == 0;
    if (found && S_ISLNK(info.st_mode)) {
      if (++hops > kMaxLinkHops) return fail("too many levels of symbolic links in " + std::string(path));
      Result<std::string> target = read_link(next);
      if (!target) return target;
      if (!target->empty() && target->front() == '/') resolved = "/";
      push_segments(pending, *target);
      continue;
    }
    if (!found) ++missing;
    resolved = next;
  }
  return resolved;
}

}  // namespace corvanta
