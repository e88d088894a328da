/*
 * Parses version texts of the form MAJOR.MINOR.PATCH, with optional pre-release and build parts,
 * and orders them. parse_release_version cuts the build part at the first "+", checks it and drops
 * it. It then cuts the pre-release part at the first "-", keeps its identifiers, and reads the
 * three core numbers. compare_versions orders by those numbers, then by the pre-release
 * identifiers.
 */
#include "lib/updater/version_order.h"

#include <algorithm>
#include <charconv>

namespace corvanta::updater {
namespace {

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool identifier_chars(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

bool read_number(std::string_view text, unsigned long long& out) {
  // Refuses leading zeros such as "01" but allows "0". from_chars also fails when the number
  // exceeds unsigned long long.
  if (!all_digits(text) || (text.size() > 1 && text[0] == '0')) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    // Empty parts are kept, so "1..2" gives an empty middle part, which the callers then refuse.
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::strong_ordering compare_identifiers(const std::string& a, const std::string& b) {
  const bool a_numeric = all_digits(a), b_numeric = all_digits(b);
  if (a_numeric && b_numeric) {
    // Numbers without leading zeros: the longer is the larger.
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
  }
  // A numeric identifier sorts before an alphanumeric one: "1" < "alpha".
  if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

Result<ReleaseVersion> parse_release_version(std::string_view text) {
  const auto invalid = [&] { return fail("\"" + std::string(text) + "\" is not a semantic version"); };
  std::string_view rest = text;
  // Each build identifier must be non-empty and made of letters, digits and hyphens. None are
  // stored, so "1.0.0+a" and "1.0.0+b" parse to equal versions.
  if (const size_t plus = rest.find('+'); plus != std::string_view::npos) {
    for (std::string_view part : split(rest.substr(plus + 1), '.')) {
      if (!identifier_chars(part)) return invalid();
    }
    rest = rest.substr(0, plus);
  }
  ReleaseVersion version;
  // The first "-" ends the core; later hyphens belong to identifiers, as in "1.0.0-rc-1".
  if (const size_t dash = rest.find('-'); dash != std::string_view::npos) {
    for (std::string_view part : split(rest.substr(dash + 1), '.')) {
      if (!identifier_chars(part) || (all_digits(part) && part.size() > 1 && part[0] == '0')) return invalid();
      version.prerelease.emplace_back(part);
    }
    rest = rest.substr(0, dash);
  }
  const std::vector<std::string_view> core = split(rest, '.');
  if (core.size() != 3 || !read_number(core[0], version.major) || !read_number(core[1], version.minor) ||
      !read_number(core[2], version.patch)) {
    return invalid();
  }
  return version;
}

std::strong_ordering compare_versions(const ReleaseVersion& a, const ReleaseVersion& b) {
  if (auto order = a.major <=> b.major; order != 0) return order;
  if (auto order = a.minor <=> b.minor; order != 0) return order;
  if (auto order = a.patch <=> b.patch; order != 0) return order;
  // When only one side has a pre-release, the side without one is larger: "1.0.0-rc.1" < "1.0.0",
  // since false <=> true is less.
  if (a.prerelease.empty() || b.prerelease.empty()) {
    return a.prerelease.empty() <=> b.prerelease.empty();
  }
  const size_t common = std::min(a.prerelease.size(), b.prerelease.size());
  for (size_t i = 0; i < common; ++i) {
    if (auto order = compare_identifiers(a.prerelease[i], b.prerelease[i]); order != 0) return order;
  }
  // When one list is a prefix of the other, the longer one comes later: "alpha" < "alpha.1".
  return a.prerelease.size() <=> b.prerelease.size();
}

}  // namespace corvanta::updater
