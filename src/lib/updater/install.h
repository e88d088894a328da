#pragma once
// Puts a verified release in place of the program's executable: written beside it, given
// its mode, then renamed over it in one step. Never leaves the executable half written,
// and changes nothing when its folder cannot be written.

#include <string>
#include <string_view>

#include "db/result.h"

namespace corvanta::updater {

// The path the running program was started from (/proc/self/exe's target).
Result<std::string> running_executable();

// `release` must already be verified.
Status install_release(const std::string& executable, std::string_view release);

}  // namespace corvanta::updater
