#pragma once
// The capability authority: which plugin operations the page in a window may call, and
// which paths and URLs they may touch. Own commands never pass through here; an
// operation the capability does not list is always refused.

#include <string>
#include <string_view>
#include <vector>

#include "db/result.h"
#include "lib/page_access/link_resolution.h"

namespace corvanta {

// What an operation's argument is checked against.
enum class ScopeKind { None, Path, Url };

struct AllowedOperation {
  std::string plugin;     // as the page names it: "fs", "opener", "path", ...
  std::string operation;  // "read_text_file", "open_path", ...
  ScopeKind scope = ScopeKind::None;
  std::vector<std::string> own_allow;  // patterns with "$HOME", "$DOWNLOAD", "*", "**"
};

struct PluginScope {
  std::string plugin;
  std::vector<std::string> allow;  // applies to every scoped operation of the plugin
};

struct Capability {
  std::string window_label;
  std::vector<AllowedOperation> operations;
  std::vector<PluginScope> general;
};

struct PathVariables {
  std::string home;
  std::string download;
};

class CapabilityAuthority {
 public:
  CapabilityAuthority() = default;
  explicit CapabilityAuthority(Capability capability) : capability_(std::move(capability)) {}

  // Refuses an operation that the window's capability does not list.
  Status check_operation(std::string_view window_label, std::string_view plugin, std::string_view operation) const;

  // Checks the operation and then its path (a Path-scoped operation) or URL (Url-scoped).
  // A path is judged where its links lead; a path holding a NUL byte is refused outright.
  Status check_path(std::string_view window_label, std::string_view plugin, std::string_view operation,
                    std::string_view path, const PathVariables& vars) const;
  // Judges a path that the kernel has already resolved (the real path of an opened handle),
  // without looking at the file system for links; `shown` is the page's own path, which
  // a refusal names.
  Status check_real_path(std::string_view window_label, std::string_view plugin, std::string_view operation,
                         std::string_view real_path, std::string_view shown, const PathVariables& vars) const;
  Status check_url(std::string_view window_label, std::string_view plugin, std::string_view operation,
                   std::string_view url) const;

  const Capability& capability() const { return capability_; }

 private:
  const AllowedOperation* find(std::string_view window_label, std::string_view plugin,
                               std::string_view operation) const;
  std::vector<std::string> patterns_for(const AllowedOperation& op) const;

  Capability capability_;
};

// "/a/./b//../c/" -> "/a/c"; ".." never climbs above "/". Relative paths come back as given.
std::string normalize_absolute_path(std::string_view path);

// Segment-wise glob: "*" within one segment, "**" across any number (zero included).
bool path_matches(std::string_view pattern, std::string_view normalized_path);

}  // namespace corvanta
