#include "shell/software_gl.h"

#include <glib.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace corvanta::shell {
namespace {

constexpr const char* kDriFolder = "/dev/dri";

}  // namespace

bool gl_is_software_only() {
  static const bool software = [] {
    GDir* dir = g_dir_open(kDriFolder, 0, nullptr);
    if (!dir) return true;
    bool usable = false;
    while (const char* name = g_dir_read_name(dir)) {
      if (std::strncmp(name, "renderD", 7) != 0) continue;
      const std::string node = std::string(kDriFolder) + "/" + name;
      if (access(node.c_str(), R_OK | W_OK) == 0) {
        usable = true;
        break;
      }
    }
    g_dir_close(dir);
    return !usable;
  }();
  return software;
}

}  // namespace corvanta::shell
