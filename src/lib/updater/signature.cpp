/*
 * Verifies a release against a signature file and a public key in a line-based text format, each
 * given as standard base64 of the whole file. read_public_key and read_signature_file decode that
 * outer base64, split the text into lines, and decode the inner base64 lines into fixed-size
 * fields. verify_release then requires the signature's key id to equal the key's. It checks the
 * file's Ed25519 signature, made either over the file itself or over its BLAKE2b digest, as the
 * algorithm tag selects. Last, it checks the global signature over the signature plus the trusted
 * comment.
 */
#include "lib/updater/signature.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace corvanta::updater {
namespace {

// Length of the key id that ties a signature to its key. In both binary forms, the two-byte
// algorithm tag comes before it.
constexpr size_t kKeyIdBytes = 8;
constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

struct PublicKey {
  std::array<unsigned char, kKeyIdBytes> key_id{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
};

struct SignatureFile {
  std::array<unsigned char, 2> algorithm{};
  std::array<unsigned char, kKeyIdBytes> key_id{};
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  std::string trusted_comment;
  std::array<unsigned char, crypto_sign_BYTES> global_signature{};
};

std::optional<std::vector<unsigned char>> from_base64(std::string_view text) {
  // Room for the largest result: every four characters decode to at most three bytes, plus three
  // for a trailing partial group. Ignored whitespace only makes the result shorter. For example,
  // 88 characters get 69 bytes of room.
  std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  // Fails unless the whole text was consumed, so anything trailing after valid base64 is refused
  // rather than dropped.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

// The text's lines without their line ends; blank lines at the end are no lines.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Accepts CRLF as well as LF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string_view as_text(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::optional<PublicKey> read_public_key(std::string_view encoded) {
  const auto file = from_base64(encoded);
  if (!file) return std::nullopt;
  const std::vector<std::string_view> lines = lines_of(as_text(*file));
  if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix)) return std::nullopt;
  const auto raw = from_base64(lines[1]);
  // The size must be 2 + 8 + 32 bytes: the tag "Ed", the key id and the public key. Any other size
  // or tag is not a key.
  if (!raw || raw->size() != 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES || (*raw)[0] != 'E' || (*raw)[1] != 'd') {
    return std::nullopt;
  }
  PublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, kKeyIdBytes);
  std::memcpy(key.key.data(), raw->data() + 2 + kKeyIdBytes, key.key.size());
  return key;
}

Result<SignatureFile> read_signature_file(std::string_view encoded) {
  const auto file = from_base64(encoded);
  if (!file) return fail("the release signature is not valid base64");
  const std::vector<std::string_view> lines = lines_of(as_text(*file));
  const auto malformed = [] { return fail("the release signature is not a signature file"); };
  // Exactly four lines: untrusted comment, base64 signature line, trusted comment, base64 global
  // signature.
  if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix)) {
    return malformed();
  }
  SignatureFile signature;
  const auto raw = from_base64(lines[1]);
  // The size must be 2 + 8 + 64 bytes: algorithm tag, key id and signature. The tag is stored
  // unchecked here; verify_release decides which tags it accepts.
  if (!raw || raw->size() != 2 + kKeyIdBytes + crypto_sign_BYTES) return malformed();
  std::memcpy(signature.algorithm.data(), raw->data(), 2);
  std::memcpy(signature.key_id.data(), raw->data() + 2, kKeyIdBytes);
  std::memcpy(signature.signature.data(), raw->data() + 2 + kKeyIdBytes, crypto_sign_BYTES);
  // Only the text after the prefix is covered by the global signature, so the prefix is cut off
  // here.
  signature.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  const auto global = from_base64(lines[3]);
  if (!global || global->size() != crypto_sign_BYTES) return malformed();
  std::memcpy(signature.global_signature.data(), global->data(), crypto_sign_BYTES);
  return signature;
}

}  // namespace

Status verify_release(std::string_view file, std::string_view signature_text, std::string_view public_key_text) {
  // Runs on every call; a negative result means the library could not start.
  if (sodium_init() < 0) return fail("the signature checker cannot start");
  const std::optional<PublicKey> key = read_public_key(public_key_text);
  if (!key) return fail("this build has no valid key to check updates with");
  Result<SignatureFile> signature = read_signature_file(signature_text);
  if (!signature) return std::move(signature).take_error();
  // Checked before any signature work, so a signature made with another key is reported as such.
  if (signature->key_id != key->key_id) return fail("the signature was made with another key");

  const auto* file_bytes = reinterpret_cast<const unsigned char*>(file.data());
  bool matches = false;
  // "ED" signs the file's BLAKE2b digest, unkeyed, at the library's largest digest size. "Ed"
  // signs the file bytes directly. Case matters: any other tag is refused.
  if (signature->algorithm[0] == 'E' && signature->algorithm[1] == 'D') {
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), file_bytes, file.size(), nullptr, 0);
    matches = crypto_sign_verify_detached(signature->signature.data(), digest.data(), digest.size(),
                                          key->key.data()) == 0;
  } else if (signature->algorithm[0] == 'E' && signature->algorithm[1] == 'd') {
    matches = crypto_sign_verify_detached(signature->signature.data(), file_bytes, file.size(), key->key.data()) == 0;
  } else {
    return fail("the release signature uses an unknown algorithm");
  }
  // The global signature is checked only after the file signature has passed.
  if (!matches) return fail("the release file does not match its signature");

  // The trusted comment is signed together with the signature itself.
  std::vector<unsigned char> signed_comment(signature->signature.begin(), signature->signature.end());
  // The signed message is the 64 raw signature bytes followed by the trusted comment's text, with
  // no separator.
  signed_comment.insert(signed_comment.end(), signature->trusted_comment.begin(), signature->trusted_comment.end());
  if (crypto_sign_verify_detached(signature->global_signature.data(), signed_comment.data(), signed_comment.size(),
                                  key->key.data()) != 0) {
    return fail("the signature's trusted comment does not match its global signature");
  }
  return {};
}

}  // namespace corvanta::updater
