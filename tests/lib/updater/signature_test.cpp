/*
 * Checks verify_release against signatures made through testing::SigningKey, in both prehashed and
 * legacy modes. A suite-wide TempDir holds two keys, release_ and other_. Each test writes its
 * release bytes into that folder with file() before signing the path. with_line rewrites one line
 * of a base64-encoded signature file, so a test can change the trusted comment, the signature line
 * or the untrusted comment alone. Each altered case must fail with the exact error text, and the
 * last test grafts this key's id onto another key's signature.
 */
#include "lib/updater/signature.h"

#include <gtest/gtest.h>

#include "release_tools.h"

namespace corvanta::updater {
namespace {

using testing::base64;
using testing::SigningKey;
using testing::TempDir;
using testing::write_file;

// Two keys and a release, signed by the release-signing tool itself.
class Signature : public ::testing::Test {
 protected:
  // The keys are made once and shared by every test; dir_ comes first because both keys are made
  // inside it.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    release_ = new SigningKey(SigningKey::make(*dir_, "release"));
    other_ = new SigningKey(SigningKey::make(*dir_, "other"));
  }
  // The keys go before dir_, whose destructor removes the folder they were made in.
  static void TearDownTestSuite() {
    delete release_;
    delete other_;
    delete dir_;
  }

  // Writes content under the shared folder and answers its full path; a repeated name overwrites
  // the earlier file, so each test picks its own name.
  std::string file(const std::string& name, const std::string& content) {
    write_file(*dir_ / name, content);
    return *dir_ / name;
  }

  static TempDir* dir_;
  static SigningKey* release_;
  static SigningKey* other_;
};

TempDir* Signature::dir_ = nullptr;
SigningKey* Signature::release_ = nullptr;
SigningKey* Signature::other_ = nullptr;

// The signature file with one of its four lines replaced.
std::string with_line(const std::string& encoded_signature, size_t line, const std::string& text) {
  // Decoded text is never longer than its base64, so a buffer of the encoded size fits; length
  // receives the real decoded byte count.
  std::vector<unsigned char> raw(encoded_signature.size());
  size_t length = 0;
  sodium_base642bin(raw.data(), raw.size(), encoded_signature.data(), encoded_signature.size(), nullptr, &length,
                    nullptr, sodium_base64_VARIANT_ORIGINAL);
  std::string file(raw.begin(), raw.begin() + static_cast<long>(length));
  std::vector<std::string> lines;
  // Splits on '\n' and keeps each line without its newline: a file "a\nb\n" gives {"a", "b"}, and
  // the loop ends once start passes the last newline.
  for (size_t start = 0, end; start < file.size(); start = end + 1) {
    end = file.find('\n', start);
    lines.push_back(file.substr(start, end - start));
  }
  // at() throws for an index past the file's lines instead of growing it; the tests use 0 for the
  // untrusted comment, 1 for the signature line and 2 for the trusted comment.
  lines.at(line) = text;
  std::string rebuilt;
  // Every line gets its newline back, so an unaltered file rebuilds to the same bytes before it is
  // re-encoded.
  for (const std::string& each : lines) rebuilt += each + "\n";
  return base64(rebuilt);
}

TEST_F(Signature, AcceptsTheToolsPrehashedAndLegacySignatures) {
  const std::string release = std::string("#!/bin/sh\necho new\n") + std::string(70000, '#');
  const std::string path = file("release.bin", release);
  // sign's second argument selects legacy mode; both signatures must verify against the same bytes
  // and key, and the message names the mode that failed.
  for (bool legacy : {false, true}) {
    const std::string signature = release_->sign(path, legacy);
    const Status verified = verify_release(release, signature, release_->public_key);
    EXPECT_TRUE(verified.ok()) << (legacy ? "legacy: " : "prehashed: ") << verified.error();
  }
  // An empty release is still a release that must match.
  const std::string empty = file("empty.bin", "");
  // The signature of an empty file verifies only the empty release; the single byte "x" under the
  // same signature is refused.
  EXPECT_TRUE(verify_release("", release_->sign(empty), release_->public_key).ok());
  EXPECT_FALSE(verify_release("x", release_->sign(empty), release_->public_key).ok());
}

TEST_F(Signature, RefusesEveryAlteredPart) {
  const std::string release = "release contents";
  const std::string path = file("signed.bin", release);
  // Both signatures carry the same trusted comment, so each altered-comment case differs from its
  // signed file only in the changed line.
  const std::string prehashed = release_->sign(path, false, "timestamp:1 file:signed.bin");
  const std::string legacy = release_->sign(path, true, "timestamp:1 file:signed.bin");
  const std::string by_other = other_->sign(path);
  std::string flipped_file = release;
  // Flipping the low bit of byte 3 turns its 'e' (0x65) into 'd' (0x64) and keeps the length the
  // same.
  flipped_file[3] ^= 1;

  struct Case {
    const char* name;
    std::string file;
    std::string signature;
    std::string key;
    const char* error;
  };
  // error holds the exact message expected, or nullptr where the altered input must still verify,
  // as for the untrusted comment.
  const Case cases[] = {
      {"tampered file", flipped_file, prehashed, release_->public_key, "the release file does not match its signature"},
      {"tampered file, legacy", flipped_file, legacy, release_->public_key,
       "the release file does not match its signature"},
      {"longer file", release + "\n", prehashed, release_->public_key, "the release file does not match its signature"},
      {"signed with another key", release, by_other, release_->public_key, "the signature was made with another key"},
      {"checked with another key", release, prehashed, other_->public_key, "the signature was made with another key"},
      {"changed trusted comment", release, with_line(prehashed, 2, "trusted comment: timestamp:2 file:signed.bin"),
       release_->public_key, "the signature's trusted comment does not match its global signature"},
      {"changed trusted comment, legacy", release, with_line(legacy, 2, "trusted comment: file:other.bin"),
       release_->public_key, "the signature's trusted comment does not match its global signature"},
      {"untrusted comment is free", release, with_line(prehashed, 0, "untrusted comment: anything"),
       release_->public_key, nullptr},
      {"empty signature line", release, with_line(prehashed, 1, ""), release_->public_key,
       "the release signature is not a signature file"},
      {"not base64", release, "%%%", release_->public_key, "the release signature is not valid base64"},
      {"not a signature file", release, base64("hello\n"), release_->public_key,
       "the release signature is not a signature file"},
      {"missing global signature", release, base64("untrusted comment: x\nRUQAAAAA\ntrusted comment: y\n"),
       release_->public_key, "the release signature is not a signature file"},
      {"no key in this build", release, prehashed, "", "this build has no valid key to check updates with"},
      {"key not base64", release, prehashed, "not a key!", "this build has no valid key to check updates with"},
      {"key file without its key line", release, prehashed, base64("untrusted comment: minisign public key\n"),
       "this build has no valid key to check updates with"},
  };
  // ASSERT_FALSE ends the test at the first case that wrongly verifies, so error() is only
  // compared on a failed Status.
  for (const Case& c : cases) {
    const Status verified = verify_release(c.file, c.signature, c.key);
    if (c.error == nullptr) {
      EXPECT_TRUE(verified.ok()) << c.name << ": " << verified.error();
    } else {
      ASSERT_FALSE(verified.ok()) << c.name;
      EXPECT_EQ(verified.error(), c.error) << c.name;
    }
  }
}

TEST_F(Signature, AKeyIdCopiedOntoAForeignSignatureStillFails) {
  // Another key's signature relabelled with this key's id: the id matches, the maths does not.
  const std::string release = "release contents";
  const std::string path = file("relabelled.bin", release);
  const std::string ours = release_->sign(path);
  const std::string theirs = other_->sign(path);
  // Answers line index of the decoded signature file without its newline; index 1 is the base64
  // signature line.
  const auto line = [](const std::string& encoded, size_t index) {
    std::vector<unsigned char> raw(encoded.size());
    size_t length = 0;
    sodium_base642bin(raw.data(), raw.size(), encoded.data(), encoded.size(), nullptr, &length, nullptr,
                      sodium_base64_VARIANT_ORIGINAL);
    std::string text(raw.begin(), raw.begin() + static_cast<long>(length));
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
  };
  // 128 bytes leave room for either decoded signature line.
  std::vector<unsigned char> their_line(128);
  size_t length = 0;
  const std::string their_text = line(theirs, 1);
  sodium_base642bin(their_line.data(), their_line.size(), their_text.data(), their_text.size(), nullptr, &length,
                    nullptr, sodium_base64_VARIANT_ORIGINAL);
  std::vector<unsigned char> our_line(128);
  const std::string our_text = line(ours, 1);
  sodium_base642bin(our_line.data(), our_line.size(), our_text.data(), our_text.size(), nullptr, &length, nullptr,
                    sodium_base64_VARIANT_ORIGINAL);
  // Copies the eight bytes after the two-byte algorithm tag, where the minisign line keeps its key
  // id, from our line into theirs; the signature bytes after them stay the other key's.
  std::copy(our_line.begin() + 2, our_line.begin() + 10, their_line.begin() + 2);
  // Keeps the 74 bytes of a decoded minisign signature line: 2 for the algorithm, 8 for the key
  // id, 64 for the signature.
  const std::string forged = base64(std::string(their_line.begin(), their_line.begin() + 74));
  const Status verified = verify_release(release, with_line(theirs, 1, forged), release_->public_key);
  ASSERT_FALSE(verified.ok());
  // The id now matches, so the refusal comes from the signature check and reads as a content
  // mismatch, not as another key.
  EXPECT_EQ(verified.error(), "the release file does not match its signature");
}

}  // namespace
}  // namespace corvanta::updater
