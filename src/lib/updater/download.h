#pragma once
// Fetches one address over HTTPS for the updater: certificate and host verified, redirects
// followed only to HTTPS, connect and total timeouts, and a size limit on what is kept.
// Never speaks plain HTTP and never keeps more than the limit.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "db/result.h"

namespace corvanta::updater {

struct FetchSettings {
  std::string what;           // names the answer in error texts: "the manifest"
  uint64_t max_bytes = 0;     // larger answers are refused
  long connect_timeout_s = 0;
  long total_timeout_s = 0;
  std::string ca_file;        // empty: the system's trusted certificates
  const std::atomic<bool>* cancelled = nullptr;  // set from elsewhere to end the transfer
};

struct FetchAnswer {
  long status = 0;
  std::string body;
};

// Called as the answer's body arrives, with the bytes so far and the announced size.
using FetchProgress = std::function<void(uint64_t received, std::optional<uint64_t> total)>;

Result<FetchAnswer> fetch_https(const std::string& url, const FetchSettings& settings,
                                const FetchProgress& progress = {});

}  // namespace corvanta::updater
