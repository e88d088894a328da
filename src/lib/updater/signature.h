#pragma once
// Checks a downloaded release against its signature and this build's public key, both in
// the release-signing tool's own text formats, each encoded once more in standard base64.
// Never answers "verified" for a file, a key id, a signature or a trusted comment that
// does not check out.

#include <string_view>

#include "db/result.h"

namespace corvanta::updater {

// `public_key`: base64 of the key file (a comment line, then the base64 key line).
// `signature`: base64 of the signature file (untrusted comment, signature line, trusted
// comment, global signature). Accepts the prehashed form and the plain form.
Status verify_release(std::string_view file, std::string_view signature, std::string_view public_key);

}  // namespace corvanta::updater
