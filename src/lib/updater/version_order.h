#pragma once
// Semantic-version order of release versions: whether a release is newer than the running
// program. Never treats a text it cannot read as a version.

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "db/result.h"

namespace corvanta::updater {

struct ReleaseVersion {
  unsigned long long major = 0;
  unsigned long long minor = 0;
  unsigned long long patch = 0;
  std::vector<std::string> prerelease;  // the dot-separated identifiers after "-"
};

// "MAJOR.MINOR.PATCH", optionally "-pre.release" and "+build"; no leading zeros.
Result<ReleaseVersion> parse_release_version(std::string_view text);

// Build metadata does not take part; a pre-release comes before its release.
std::strong_ordering compare_versions(const ReleaseVersion& a, const ReleaseVersion& b);

}  // namespace corvanta::updater
