/*
 * Writes a release beside the running executable in a fresh temporary file in the same folder,
 * copies the old file's permission bits onto it, flushes it to disk, then renames it over the
 * executable so the swap happens in one step. Every failure before the rename closes and deletes
 * the temporary file. After the rename the folder itself is synced so the swap lasts.
 * running_executable gives the kind of path install_release expects.
 */
#include "lib/updater/install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace corvanta::updater {
namespace {

std::string reason() { return std::strerror(errno); }

// Splits at the last slash: "/usr/bin/app" gives "/usr/bin", "/app" gives "/", and a bare "app"
// gives ".", the current folder.
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Loops because write may take fewer bytes than offered. EINTR retries the same range; any other
// error ends the write with strerror's text.
Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(reason());
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

}  // namespace

Result<std::string> running_executable() {
  char target[PATH_MAX];
  // readlink adds no terminating zero, so the returned length builds the string. One byte less
  // than the buffer is asked for.
  const ssize_t length = readlink("/proc/self/exe", target, sizeof target - 1);
  if (length <= 0) return fail("cannot find the program's executable: " + reason());
  return std::string(target, static_cast<size_t>(length));
}

Status install_release(const std::string& executable, std::string_view release) {
  struct stat current{};
  if (stat(executable.c_str(), &current) != 0) {
    return fail("cannot read the program's executable " + executable + ": " + reason());
  }
  if (!S_ISREG(current.st_mode)) return fail("the program's executable " + executable + " is not a file");
  const std::string folder = folder_of(executable);
  // Staging in the executable's own folder keeps the later rename on one filesystem, where it
  // replaces the file in one step. mkstemp fills in the six X's.
  std::string staged = folder + "/.corvanta-update-XXXXXX";
  const int fd = mkstemp(staged.data());
  if (fd < 0) return fail("the program's folder " + folder + " cannot be written: " + reason());

  // Closes and deletes the staged file before failing, so no partial copy is left beside the
  // executable.
  const auto abandon = [&](const std::string& what) {
    ::close(fd);
    ::unlink(staged.c_str());
    return fail(what);
  };
  if (Status written = write_all(fd, release); !written) {
    return abandon("cannot write the new version into " + folder + ": " + written.error());
  }
  // The mask keeps only the permission and set-id bits, so the new file runs with the old one's
  // mode.
  if (fchmod(fd, current.st_mode & 07777) != 0) return abandon("cannot give the new version its mode: " + reason());
  if (fsync(fd) != 0) return abandon("cannot write the new version into " + folder + ": " + reason());
  // Once close has been called the descriptor is gone, so this path only unlinks instead of
  // calling abandon, which would close it again.
  if (::close(fd) != 0) {
    ::unlink(staged.c_str());
    return fail("cannot write the new version into " + folder + ": " + reason());
  }
  if (rename(staged.c_str(), executable.c_str()) != 0) {
    // strerror's text is read before unlink, which can overwrite errno.
    const std::string why = reason();
    ::unlink(staged.c_str());
    return fail("cannot put the new version in place of " + executable + ": " + why);
  }
  // The rename itself must survive a power cut too.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace corvanta::updater
