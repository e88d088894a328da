/*
 * Decides once per process whether GL has only software rendering: it scans /dev/dri for entries
 * whose names start with "renderD" and stops at the first one this user can both read and write.
 * The answer is cached in a function-local static, so the folder is scanned only on the first
 * call.
 */
#include "shell/software_gl.h"

#include <glib.h>
#include <unistd.h>

namespace corvanta::shell {
namespace {

constexpr const char* kDriFolder = "/dev/dri";

bool can_open_a_render_node() {
  GDir* dir = g_dir_open(kDriFolder, 0, nullptr);
  if (!dir) return false;
  bool usable = false;
  while (const char* name = g_dir_read_name(dir)) {
    if (!g_str_has_prefix(name, "renderD")) continue;
    gchar* node = g_build_filename(kDriFolder, name, nullptr);
    usable = access(node, R_OK | W_OK) == 0;
    g_free(node);
    if (usable) break;
  }
  g_dir_close(dir);
  return usable;
}

}  // namespace

bool gl_is_software_only() {
  static const bool software = !can_open_a_render_node();
  return software;
}

}  // namespace corvanta::shell
