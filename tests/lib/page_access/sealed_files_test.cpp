#include "lib/page_access/sealed_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace corvanta {
namespace {

constexpr size_t kMiB = 1024 * 1024;

// Every byte tells its position apart from its neighbours' and from the same offset in
// another page, so a slice copied to the wrong place or left out shows.
std::string patterned(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4096 + 7) & 0xff);
  return bytes;
}

TEST(SealedFiles, HoldExactlyTheirBytesSealedWhateverTheirSize) {
  // Below 16 MiB one write fills the file; from there writers share it out in slices, the
  // last one short or past a page boundary.
  for (const size_t size : {size_t{0}, size_t{1}, size_t{5000}, 16 * kMiB - 1, 16 * kMiB, 16 * kMiB + 4097,
                            40 * kMiB + 123}) {
    SCOPED_TRACE(size);
    const std::string bytes = patterned(size);
    Result<UniqueFd> file = sealed_file_of_bytes(bytes);
    ASSERT_TRUE(file.ok()) << file.error();
    struct stat info {};
    ASSERT_EQ(fstat(file->get(), &info), 0);
    EXPECT_EQ(static_cast<size_t>(info.st_size), size);
    std::string held(size + 1, '\0');
    EXPECT_EQ(pread(file->get(), held.data(), held.size(), 0), static_cast<ssize_t>(size));
    held.resize(size);
    EXPECT_TRUE(held == bytes);
    EXPECT_EQ(fcntl(file->get(), F_GET_SEALS),
              F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    EXPECT_EQ(pwrite(file->get(), "x", 1, 0), -1);
    EXPECT_NE(ftruncate(file->get(), static_cast<off_t>(size + 1)), 0);
  }
}

TEST(SealedFiles, AreTakenOnlySealedAndOfTheirSize) {
  Result<UniqueFd> sealed = sealed_file_of_bytes("twelve bytes");
  ASSERT_TRUE(sealed.ok()) << sealed.error();
  EXPECT_TRUE(is_sealed_file_of_size(sealed->get(), 12));
  EXPECT_FALSE(is_sealed_file_of_size(sealed->get(), 11));
  EXPECT_FALSE(is_sealed_file_of_size(sealed->get(), 13));

  // Writable still, or only partly sealed: its maker could change it under the reader.
  const struct {
    const char* name;
    int seals;
  } kUnsealed[] = {{"none", 0},
                   {"no write seal", F_SEAL_SHRINK | F_SEAL_GROW},
                   {"no grow seal", F_SEAL_SHRINK | F_SEAL_WRITE},
                   {"no shrink seal", F_SEAL_GROW | F_SEAL_WRITE}};
  for (const auto& unsealed : kUnsealed) {
    SCOPED_TRACE(unsealed.name);
    UniqueFd file(memfd_create("test", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    ASSERT_TRUE(file);
    ASSERT_EQ(write(file.get(), "twelve bytes", 12), 12);
    if (unsealed.seals) {
      ASSERT_EQ(fcntl(file.get(), F_ADD_SEALS, unsealed.seals), 0);
    }
    EXPECT_FALSE(is_sealed_file_of_size(file.get(), 12));
  }
  EXPECT_FALSE(is_sealed_file_of_size(-1, 0));
}

}  // namespace
}  // namespace corvanta
