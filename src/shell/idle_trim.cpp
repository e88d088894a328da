#include "shell/idle_trim.h"

#include <malloc.h>

namespace corvanta::shell {
namespace {

// Long enough for the page's first reads and first picture to be over.
constexpr guint kSettleSeconds = 5;

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(&on_load_changed), nullptr);
  g_timeout_add_seconds_full(
      G_PRIORITY_LOW, kSettleSeconds,
      +[](gpointer) {
        // Start-up frees far more than it keeps (the page's assets are unpacked once and
        // handed over); glibc keeps such freed memory in its arenas until asked.
        malloc_trim(0);
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}

}  // namespace

void trim_memory_after_first_load(WebKitWebView* view) {
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

}  // namespace corvanta::shell
