#pragma once
// Byte-wise path facts: the last component, the parent's last component and the
// extension, with "." steps ignored and a trailing ".." or a root giving no name; and the
// text checks the store makes on paths and names. Works on the text alone: never looks
// at the file system.

#include <optional>
#include <string>
#include <string_view>

namespace corvanta {

// The last component's bytes; none for a root, an empty path or one ending in "..".
std::optional<std::string_view> last_component(std::string_view path);

// The parent path's bytes; none for a root or an empty path.
std::optional<std::string_view> parent_path(std::string_view path);

// The bytes after the last dot of a name, unless that dot is its first character.
std::optional<std::string_view> extension_of(std::string_view name);

bool is_valid_utf8(std::string_view text);

// Invalid byte sequences become U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// Full Unicode upper-casing ("straße" gives "STRASSE"); NUL bytes stay where they are.
std::string unicode_upper(std::string_view utf8);

// Full Unicode lower-casing, for direction and sort-key texts; NUL bytes stay where they
// are, so "down\0x" never reads as "down".
std::string unicode_lower(std::string_view utf8);

// Leading and trailing white space as Unicode defines it removed.
std::string trim_unicode_space(std::string_view utf8);

}  // namespace corvanta
