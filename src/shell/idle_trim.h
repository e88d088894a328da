#pragma once
// Gives the process's freed start-up memory back to the system once the page has loaded and
// the start-up work is done. It never runs before the first load has finished, and only once.

#include <webkit2/webkit2.h>

namespace corvanta::shell {

// After the view's first finished load and a short settle, trims the allocator's free memory.
void trim_memory_after_first_load(WebKitWebView* view);

}  // namespace corvanta::shell
