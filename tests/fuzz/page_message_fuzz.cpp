// Feeds arbitrary text to the reader of the page's bridge messages.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/page_access/page_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)corvanta::parse_page_message(text);
  return 0;
}
