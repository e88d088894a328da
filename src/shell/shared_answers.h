#pragma once
// Large answers handed to the page in shared memory, through the page's extension in the
// web process (page_extension/): the bytes are written once into a sealed memory file and
// the page maps them, where the page's scheme would carry them in 8 KiB pieces. Used only
// once the extension has said it runs in the view's current page. Main thread only.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <optional>
#include <string>

#include "lib/page_access/safe_create.h"

namespace corvanta::shell {

// Has the web context load the extension from beside the app's binary. Before any view.
void load_page_extension(WebKitWebContext* context);

// Listens for the extension's word that it runs in the view's page.
void watch_page_extension(WebKitWebView* view);

// Hands the text to the view's page and answers the token the page takes it by; none when
// the extension is not running there or the memory file cannot be made (the caller then
// uses another way).
std::optional<std::string> hand_over_answer(WebKitWebView* view, const std::string& text);

// The same for a sealed memory file of `size` bytes (sealed_files.h), which it takes.
std::optional<std::string> hand_over_sealed_file(WebKitWebView* view, UniqueFd file, uint64_t size);

}  // namespace corvanta::shell
