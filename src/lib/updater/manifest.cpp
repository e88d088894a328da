/*
 * Turns the release server's status and body into a ReleaseManifest. 204 means no release, any
 * other status but 200 is an error, and a 200 body must be a JSON object whose version parses as a
 * semantic version. Notes and publication date are optional texts. The url and signature come from
 * this platform's entry under "platforms" when there is one, and from the top level otherwise.
 * Each problem becomes an error text naming the member at fault, so an unreadable manifest is
 * never read as "no release".
 */
#include "lib/updater/manifest.h"

#include <nlohmann/json.hpp>

namespace corvanta::updater {
namespace {

using Json = nlohmann::json;

// A member that must be a non-empty text.
Result<std::string> required_text(const Json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  // Absent and JSON null are both reported as missing. A number or other non-string gets its own
  // message.
  if (it == object.end() || it->is_null()) return fail(where + " has no \"" + key + "\"");
  if (!it->is_string()) return fail(where + "'s \"" + key + "\" is not a text");
  if (it->get_ref<const std::string&>().empty()) return fail(where + "'s \"" + key + "\" is empty");
  return it->get<std::string>();
}

Result<std::optional<std::string>> optional_text(const Json& object, const char* key) {
  const auto it = object.find(key);
  // Absent or null gives an empty optional, not an error; only a present non-string fails. The
  // message always names the top-level manifest.
  if (it == object.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return fail(std::string("the manifest's \"") + key + "\" is not a text");
  return std::optional<std::string>(it->get<std::string>());
}

}  // namespace

// Chosen at compile time. A build for any other system or architecture fails to compile rather
// than asking for another platform's release.
std::string_view platform_key() {
#if defined(__linux__) && defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__linux__) && defined(__aarch64__)
  return "linux-aarch64";
#elif defined(__linux__) && defined(__i386__)
  return "linux-i686";
#elif defined(__linux__) && defined(__arm__)
  return "linux-armv7";
#else
#error "no release platform key for this build's system and architecture"
#endif
}

Result<std::optional<ReleaseManifest>> read_manifest(long status, std::string_view body, std::string_view platform) {
  if (status == 204) return std::optional<ReleaseManifest>();
  if (status != 200) return fail("the release server answered with status " + std::to_string(status));
  // The fourth argument turns off exceptions, so bad JSON gives a discarded value that the next
  // line checks.
  const Json manifest = Json::parse(body.begin(), body.end(), nullptr, false);
  if (manifest.is_discarded()) return fail("the manifest is not valid JSON");
  if (!manifest.is_object()) return fail("the manifest is not a JSON object");

  ReleaseManifest release;
  // A manifest with "name" but no "version" takes its version from "name". When both or neither
  // exist, "version" is used, and a missing one fails in required_text.
  const char* version_key = !manifest.contains("version") && manifest.contains("name") ? "name" : "version";
  Result<std::string> version = required_text(manifest, version_key, "the manifest");
  if (!version) return std::move(version).take_error();
  Result<ReleaseVersion> parsed = parse_release_version(*version);
  if (!parsed) return fail("the manifest's version " + parsed.error());
  // The text as written is kept for update_answer to show, alongside its parsed form, which
  // check_for_update compares.
  release.version = std::move(*version);
  release.parsed_version = std::move(*parsed);

  Result<std::optional<std::string>> notes = optional_text(manifest, "notes");
  if (!notes) return std::move(notes).take_error();
  release.notes = std::move(*notes);
  Result<std::optional<std::string>> pub_date = optional_text(manifest, "pub_date");
  if (!pub_date) return std::move(pub_date).take_error();
  release.pub_date = std::move(*pub_date);

  // The platform's entry when the manifest lists one; else the top-level release.
  const Json* source = &manifest;
  std::string where = "the manifest";
  // A null "platforms" counts as absent. When it is an object without this platform's key, a
  // top-level "url" lets the top-level release serve instead. For example, an x86_64 build whose
  // platforms hold only "linux-aarch64" falls back to the top-level url and signature; with no
  // top-level url it fails.
  if (const auto platforms = manifest.find("platforms"); platforms != manifest.end() && !platforms->is_null()) {
    if (!platforms->is_object()) return fail("the manifest's \"platforms\" is not an object");
    const std::string key(platform);
    if (const auto entry = platforms->find(key); entry != platforms->end()) {
      if (!entry->is_object()) return fail("the manifest's release for " + key + " is not an object");
      source = &*entry;
      where = "the manifest's release for " + key;
    } else if (!manifest.contains("url")) {
      return fail("the manifest has no release for " + key);
    }
  }
  // The url and the signature both come from the same source, so a platform entry's url is never
  // paired with the top-level signature.
  Result<std::string> url = required_text(*source, "url", where);
  if (!url) return std::move(url).take_error();
  Result<std::string> signature = required_text(*source, "signature", where);
  if (!signature) return std::move(signature).take_error();
  release.url = std::move(*url);
  release.signature = std::move(*signature);
  return std::optional<ReleaseManifest>(std::move(release));
}

}  // namespace corvanta::updater
