#pragma once
// Internal to lib/page_access. Where an absolute path really leads, for judging it
// against a scope: the symbolic links of its existing part are followed the way the kernel
// follows them, and the part that does not exist yet is joined on lexically. Only looks at
// the file system, never changes it.

#include <string>
#include <string_view>

#include "db/result.h"

namespace corvanta {

// The text given for any path that holds a NUL byte: C calls would see only the part before it.
inline constexpr std::string_view kNulPathError = "invalid path: a path may not hold a NUL byte";

// The kernel gives up on a lookup after this many links; resolving gives up no sooner.
inline constexpr int kMaxLinkHops = 40;

// "/home/u/link/x" with link -> /etc gives "/etc/x". Fails for a relative path, a path
// holding a NUL byte and a chain of more than kMaxLinkHops links.
Result<std::string> resolve_links(std::string_view path);

}  // namespace corvanta
