#pragma once
// The self-update as the page's operations use it: check the release server for a newer
// version, download and verify its file, and install it. Never installs or keeps a file
// whose signature has not been verified against this build's key.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "db/result.h"
#include "lib/updater/install.h"
#include "lib/updater/manifest.h"

namespace corvanta::updater {

struct UpdaterSettings {
  std::string endpoint;         // the manifest's address
  std::string public_key;       // base64 of the key file
  std::string ca_file;          // empty: the system's trusted certificates
  std::string running_version;  // "0.1.0"
  std::string platform;         // platform_key()
  const std::atomic<bool>* cancelled = nullptr;  // ends a transfer in progress when set
};

inline constexpr uint64_t kManifestLimit = 1024 * 1024;
inline constexpr uint64_t kReleaseLimit = 256ull * 1024 * 1024;

// The newer release, or nullopt when there is none (a 204 answer or an older version).
Result<std::optional<ReleaseManifest>> check_for_update(const UpdaterSettings& settings);

// What the page's check answers when a newer release exists.
nlohmann::json update_answer(const ReleaseManifest& release, std::string_view running_version);

// Progress of a release download as the page receives it: "event" is "Started",
// "Progress" or "Finished"; "percent" is there whenever the size is known.
using DownloadEvents = std::function<void(const nlohmann::json& event)>;

// Turns the byte counts of a download into the page's events, one per whole percent (or per
// MiB when the size is unknown), so a large file does not flood the page.
class DownloadReporter {
 public:
  explicit DownloadReporter(DownloadEvents events) : events_(std::move(events)) {}
  void received(uint64_t bytes, std::optional<uint64_t> total);
  void finished();

 private:
  void start(std::optional<uint64_t> total);

  DownloadEvents events_;
  bool started_ = false;
  uint64_t reported_ = 0;
  uint64_t received_ = 0;
  std::optional<uint64_t> total_;
  int last_percent_ = -1;
};

// Downloads the release and checks its signature; answers the verified file.
Result<std::string> download_release(const UpdaterSettings& settings, const ReleaseManifest& release,
                                     const DownloadEvents& events);

}  // namespace corvanta::updater
