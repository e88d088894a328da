#pragma once
// The updater plugin's operations for the page: check, download, install and
// download_and_install. They run one at a time on their own thread, never on the GTK main
// loop; answers and download progress reach the page on the main loop. Never installs a
// release that has not been verified in this run.

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "lib/updater/updater.h"
#include "shell/command_worker.h"
#include "shell/page_reply.h"

namespace corvanta::shell::plugins {

// The page's event that carries the download's progress.
inline constexpr const char* kUpdateDownloadEvent = "app://update-download";

class Updater {
 public:
  // `emit` is called on the main loop with each progress event's JSON text.
  Updater(updater::UpdaterSettings settings, std::string executable, std::function<void(std::string)> emit);
  ~Updater();
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  Status start();
  // Ends a transfer in progress and joins the thread.
  void stop();

  void run(const std::string& operation, const PageReplyPtr& reply);

 private:
  Result<nlohmann::json> check();
  Status download();
  Status install();
  void emit_on_main_loop(const nlohmann::json& event);

  updater::UpdaterSettings settings_;
  std::string executable_;
  std::function<void(std::string)> emit_;
  std::atomic<bool> stopping_{false};
  CommandWorker worker_;
  // Touched only on the worker thread: the release the last check found, and its file
  // once downloaded and verified.
  std::optional<updater::ReleaseManifest> found_;
  std::optional<std::string> verified_;
};

}  // namespace corvanta::shell::plugins
