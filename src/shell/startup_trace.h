#pragma once
// Start-up marks for profiling a launch: with CORVANTA_STARTUP_TRACE set, each mark is one
// line on stderr under "[startup]", with the wall clock (to line up with the page's marks,
// which carry the same clock) and the monotonic clock. Without the variable it prints nothing.

#include <glib.h>

#include <cstdio>
#include <cstdlib>

namespace corvanta::shell {

inline bool startup_trace_on() {
  static const bool on = std::getenv("CORVANTA_STARTUP_TRACE") != nullptr;
  return on;
}

inline void startup_mark(const char* what, const char* detail = "") {
  if (!startup_trace_on()) return;
  std::fprintf(stderr, "[startup] shell %s %s wall=%.1f mono=%.1f\n", what, detail, g_get_real_time() / 1000.0,
               g_get_monotonic_time() / 1000.0);
}

}  // namespace corvanta::shell
