/*
 * Joins fetching, manifest reading, version comparison and signature checking into the steps the
 * page drives. check_for_update fetches the manifest with a 1 MiB cap and a one-minute limit. It
 * answers a release only when that release is newer than the running version. download_release
 * fetches the release file with a 256 MiB cap and a thirty-minute limit and reports progress
 * through DownloadReporter. It answers the body only after verify_release accepts it. Both fetches
 * use the settings' CA file and cancellation flag.
 */
#include "lib/updater/updater.h"

#include "lib/updater/download.h"
#include "lib/updater/signature.h"

namespace corvanta::updater {
namespace {

using Json = nlohmann::json;

constexpr uint64_t kUnknownSizeStep = 1024 * 1024;

// received is clamped to total, so more bytes than announced still reads 100, and a zero total
// counts as done. For example, 512 KiB of 2 MiB gives 25.
int percent_of(uint64_t received, uint64_t total) {
  if (total == 0) return 100;
  return static_cast<int>(std::min<uint64_t>(received, total) * 100 / total);
}

// An absent text becomes JSON null, so the member is always present in the answer.
Json optional_json(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

Result<std::optional<ReleaseManifest>> check_for_update(const UpdaterSettings& settings) {
  // Checked before any network work, as is the running version, so a build with bad settings fails
  // without contacting the server.
  if (settings.endpoint.empty()) return fail("this build has no release server");
  Result<ReleaseVersion> running = parse_release_version(settings.running_version);
  if (!running) return fail("the running version " + running.error());
  const FetchSettings fetch{.what = "the manifest",
                            .max_bytes = kManifestLimit,
                            .connect_timeout_s = 15,
                            .total_timeout_s = 60,
                            .ca_file = settings.ca_file,
                            .cancelled = settings.cancelled};
  Result<FetchAnswer> answer = fetch_https(settings.endpoint, fetch);
  if (!answer) return std::move(answer).take_error();
  Result<std::optional<ReleaseManifest>> manifest = read_manifest(answer->status, answer->body, settings.platform);
  // Errors and the no-release answer pass through unchanged.
  if (!manifest || !*manifest) return manifest;
  // An equal or older release is no update; only a strictly newer one is answered.
  if (compare_versions((*manifest)->parsed_version, *running) <= 0) return std::optional<ReleaseManifest>();
  return manifest;
}

Json update_answer(const ReleaseManifest& release, std::string_view running_version) {
  return Json{{"available", true},
              {"version", release.version},
              {"currentVersion", running_version},
              {"notes", optional_json(release.notes)},
              {"pubDate", optional_json(release.pub_date)}};
}

// "percent" is sent only when the total is known; "contentLength" is null otherwise.
void DownloadReporter::start(std::optional<uint64_t> total) {
  started_ = true;
  total_ = total;
  Json event{{"event", "Started"}, {"contentLength", total ? Json(*total) : Json(nullptr)}, {"downloaded", 0}};
  if (total) event["percent"] = 0;
  events_(event);
}

void DownloadReporter::received(uint64_t bytes, std::optional<uint64_t> total) {
  // The first progress call starts the report. The total it announces decides for the whole
  // download whether percent steps or MiB steps are used.
  if (!started_) start(total);
  received_ = bytes;
  bool due = false;
  if (total_) {
    const int percent = percent_of(bytes, *total_);
    // last_percent_ starts at -1, so the first call always reports, even at 0 percent. After that,
    // a report is due only when the whole percent changes.
    due = percent != last_percent_;
    if (due) last_percent_ = percent;
  } else {
    // With an unknown size, a report is due once at least 1 MiB has arrived since the last one;
    // chunkLength below is that gap.
    due = bytes - reported_ >= kUnknownSizeStep;
  }
  if (!due) return;
  Json event{{"event", "Progress"},
             {"chunkLength", bytes - reported_},
             {"downloaded", bytes},
             {"contentLength", total_ ? Json(*total_) : Json(nullptr)}};
  if (total_) event["percent"] = last_percent_;
  reported_ = bytes;
  events_(event);
}

void DownloadReporter::finished() {
  // A body that arrived without any progress call still sends Started, with the received count as
  // its size, before Finished.
  if (!started_) start(std::optional<uint64_t>(received_));
  events_(Json{{"event", "Finished"}, {"downloaded", received_}, {"percent", 100}});
}

Result<std::string> download_release(const UpdaterSettings& settings, const ReleaseManifest& release,
                                     const DownloadEvents& events) {
  if (settings.public_key.empty()) return fail("this build has no key to check updates with");
  // An empty callback is replaced by one that ignores events, so the reporter can always call it.
  DownloadReporter reporter(events ? events : DownloadEvents([](const Json&) {}));
  const FetchSettings fetch{.what = "the release file",
                            .max_bytes = kReleaseLimit,
                            .connect_timeout_s = 15,
                            .total_timeout_s = 30 * 60,
                            .ca_file = settings.ca_file,
                            .cancelled = settings.cancelled};
  Result<FetchAnswer> answer = fetch_https(
      release.url, fetch, [&](uint64_t received, std::optional<uint64_t> total) { reporter.received(received, total); });
  if (!answer) return std::move(answer).take_error();
  // A non-200 answer fails before Finished is sent, so a failed download never ends with Finished.
  if (answer->status != 200) {
    return fail("the release download answered with status " + std::to_string(answer->status));
  }
  // Finished is sent before verification. A file that fails its signature still ends in an error,
  // and its body is not returned.
  reporter.finished();
  if (Status verified = verify_release(answer->body, release.signature, settings.public_key); !verified) {
    return std::move(verified).take_error();
  }
  return std::move(answer->body);
}

}  // namespace corvanta::updater
