#pragma once
// Sealed memory files: bytes put once into an anonymous file that nobody can change or
// resize after, so that another process may map or read it while its maker goes on.

#include <cstdint>
#include <string>
#include <string_view>

#include "db/result.h"
#include "lib/page_access/safe_create.h"

namespace corvanta {

// A sealed file holding exactly `bytes`. Errors are the reason only.
Result<UniqueFd> sealed_file_of_bytes(std::string_view bytes);

// A sealed file holding the `size` bytes the open file `fd` holds from its start; a file
// that shrank or grew meanwhile is refused. Errors are "Failed to read <path>: ...".
Result<UniqueFd> sealed_file_of_file(int fd, uint64_t size, const std::string& path);

// True when `fd` is a memory file that holds `size` bytes and can no longer be written,
// shrunk or grown: what another process hands over stays what it was when it was checked.
bool is_sealed_file_of_size(int fd, uint64_t size);

// True when the sealed file's bytes are UTF-8 text without a NUL byte.
bool holds_utf8_text(int fd, uint64_t size);

}  // namespace corvanta
