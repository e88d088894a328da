#include "lib/page_access/sealed_files.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvanta {
namespace {

constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

Result<UniqueFd> new_memory_file() {
  UniqueFd fd(memfd_create("corvanta-shared", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd) return fail(std::string("no memory file: ") + std::strerror(errno));
  return fd;
}

Result<UniqueFd> sealed(UniqueFd fd) {
  if (fcntl(fd.get(), F_ADD_SEALS, kSeals) != 0) return fail(std::string("cannot seal: ") + std::strerror(errno));
  return fd;
}

}  // namespace

Result<UniqueFd> sealed_file_of_bytes(std::string_view bytes) {
  Result<UniqueFd> file = new_memory_file();
  if (!file) return file;
  if (const int error = write_fully(file->get(), bytes).error) {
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
  while (static_cast<uint64_t>(offset) < size) {
    const ssize_t n = sendfile(file->get(), fd, &offset, size - static_cast<uint64_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refused(std::strerror(errno));
    if (n == 0) return refused("the file shrank while it was read");
  }
  char past_end = 0;
  if (pread(fd, &past_end, 1, offset) > 0) return refused("the file grew while it was read");
  Result<UniqueFd> done = sealed(std::move(*file));
  if (!done) return refused(done.error());
  return done;
}

bool holds_utf8_text(int fd, uint64_t size) {
  if (size == 0) return true;
  void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (data == MAP_FAILED) return false;
  const bool text = g_utf8_validate_len(static_cast<const gchar*>(data), static_cast<gsize>(size), nullptr);
  munmap(data, size);
  return text;
}

}  // namespace corvanta
