#pragma once
// Reads the release manifest that the release server answers with: which version is out,
// and where its file and signature are for this build's platform. Never takes a manifest
// it cannot fully read for "no update".

#include <optional>
#include <string>
#include <string_view>

#include "db/result.h"
#include "lib/updater/version_order.h"

namespace corvanta::updater {

struct ReleaseManifest {
  std::string version;
  ReleaseVersion parsed_version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::string url;
  std::string signature;  // the signature file, base64-encoded
};

// This build's key under "platforms": its operating system and architecture, "linux-x86_64".
std::string_view platform_key();

// An answer with status 204 is "no release" (nullopt); any other status but 200 is an error.
Result<std::optional<ReleaseManifest>> read_manifest(long status, std::string_view body,
                                                     std::string_view platform);

}  // namespace corvanta::updater
