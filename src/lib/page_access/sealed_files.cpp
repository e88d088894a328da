/*
 * Turns bytes or the contents of an open file into a memory file that is then sealed against
 * writing, shrinking, growing and further seal changes. Each path creates the file, fills it, then
 * seals it, so the file's contents are fixed before any caller receives the descriptor. Large byte
 * buffers are copied through several page-aligned shared mappings at once to spread page
 * allocation over cores. Smaller ones take a single write. File contents go through sendfile, with
 * checks that the source neither shrank nor grew during the copy.
 */
#include "lib/page_access/sealed_files.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "lib/page_access/side_by_side.h"

namespace corvanta {
namespace {

// F_SEAL_SEAL is included so that, once applied, no seal can be added or the set otherwise changed
// by whoever receives the descriptor.
constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

Result<UniqueFd> new_memory_file() {
  // MFD_ALLOW_SEALING is required: without it the memory file starts with F_SEAL_SEAL and the
  // later F_ADD_SEALS would fail.
  UniqueFd fd(memfd_create("corvanta-shared", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd) return fail(std::string("no memory file: ") + std::strerror(errno));
  return fd;
}

// Writing into a memory file is allocating its pages, which is most of what a large answer
// costs here: writers side by side, each through a mapping of its own slice, have the kernel
// allocate them on several cores (one write() holds the file's lock throughout). Below two
// slices one write does.
constexpr size_t kSliceBytes = 8 * 1024 * 1024;
constexpr size_t kMostWriters = 4;

// Answers 0 or the errno of the failed mmap; `from` is used as the mapping offset, so it has to be
// a multiple of the page size.
int copy_slice(int fd, std::string_view bytes, size_t from, size_t to) {
  void* mapped = mmap(nullptr, to - from, PROT_WRITE, MAP_SHARED, fd, static_cast<off_t>(from));
  if (mapped == MAP_FAILED) return errno;
  std::memcpy(mapped, bytes.data() + from, to - from);
  munmap(mapped, to - from);
  return 0;
}

int copy_side_by_side(int fd, std::string_view bytes) {
  if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  // Only reached with at least two slices' worth of bytes. For example, 40 MiB gives 5 slices,
  // capped to 4 writers, and 16 MiB gives 2.
  const size_t writers = std::min(bytes.size() / kSliceBytes, kMostWriters);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Each writer's share is rounded up to whole pages. For 40 MiB and 4 writers that is 10 MiB,
  // already page aligned.
  const size_t slice = ((bytes.size() + writers - 1) / writers + page - 1) / page * page;  // mappings start on a page
  std::vector<int> errors(writers, 0);
  const auto copy = [&](size_t i) {
    // Rounding up can push a later slice's start past the end. Clamping then yields from == to,
    // and that writer copies nothing.
    const size_t from = std::min(bytes.size(), i * slice);
    const size_t to = std::min(bytes.size(), from + slice);
    if (from < to) errors[i] = copy_slice(fd, bytes, from, to);
  };
  run_side_by_side(writers, copy);
  for (const int error : errors) {
    if (error) return error;
  }
  return 0;
}

// Called only after every mapping of the file has been unmapped, since the write seal is refused
// while shared writable mappings exist.
Result<UniqueFd> sealed(UniqueFd fd) {
  if (fcntl(fd.get(), F_ADD_SEALS, kSeals) != 0) return fail(std::string("cannot seal: ") + std::strerror(errno));
  return fd;
}

}  // namespace

Result<UniqueFd> sealed_file_of_bytes(std::string_view bytes) {
  Result<UniqueFd> file = new_memory_file();
  if (!file) return file;
  const int error =
      bytes.size() < 2 * kSliceBytes ? write_fully(file->get(), bytes).error : copy_side_by_side(file->get(), bytes);
  if (error) {
    return fail(std::string("cannot fill: ") + std::strerror(error));
  }
  return sealed(std::move(*file));
}

Result<UniqueFd> sealed_file_of_file(int fd, uint64_t size, const std::string& path) {
  const auto refused = [&](const std::string& reason) { return fail("Failed to read " + path + ": " + reason); };
  Result<UniqueFd> file = new_memory_file();
  if (!file) return refused(file.error());
  // The kernel copies the file's pages straight into the memory file.
  off_t offset = 0;
  // sendfile advances `offset` itself, so each pass asks only for what is still missing. An
  // interrupted call is simply retried.
  while (static_cast<uint64_t>(offset) < size) {
    const ssize_t n = sendfile(file->get(), fd, &offset, size - static_cast<uint64_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refused(std::strerror(errno));
    if (n == 0) return refused("the file shrank while it was read");
  }
  char past_end = 0;
  // One readable byte at the final offset means the source holds more than `size`.
  if (pread(fd, &past_end, 1, offset) > 0) return refused("the file grew while it was read");
  Result<UniqueFd> done = sealed(std::move(*file));
  if (!done) return refused(done.error());
  return done;
}

bool is_sealed_file_of_size(int fd, uint64_t size) {
  constexpr int kFixed = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
  // F_SEAL_SEAL is not required here. Only the three seals that freeze size and content are
  // checked, plus a regular file of exactly `size` bytes.
  const int seals = fcntl(fd, F_GET_SEALS);
  struct stat info {};
  return seals >= 0 && (seals & kFixed) == kFixed && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
         static_cast<uint64_t>(info.st_size) == size;
}

bool holds_utf8_text(int fd, uint64_t size) {
  if (size == 0) return true;
  // A private read-only mapping is enough for validation and leaves the sealed file untouched. A
  // zero size is answered before mapping, since an empty mapping cannot be made.
  void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (data == MAP_FAILED) return false;
  const bool text = g_utf8_validate_len(static_cast<const gchar*>(data), static_cast<gsize>(size), nullptr);
  munmap(data, size);
  return text;
}

}  // namespace corvanta
