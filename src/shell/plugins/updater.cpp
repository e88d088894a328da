/*
 * Runs the updater's page operations as jobs on a CommandWorker thread and carries their results
 * back. Each job's Result is wrapped in an Answer and queued with g_idle_add, so deliver_answer
 * settles the page's reply on the main loop; download progress takes the same route through Event
 * and deliver_event. check records the found release, download needs that release and records the
 * verified file, and install needs that file and then clears both. The operations must therefore
 * run in that order. stop sets the flag the settings point at, then stops the worker.
 */
#include "shell/plugins/updater.h"

#include <glib.h>

#include <cstdio>

namespace corvanta::shell::plugins {
namespace {

using Json = nlohmann::json;

struct Answer {
  PageReplyPtr reply;
  Result<Json> result;
};

gboolean deliver_answer(gpointer raw) {
  auto* answer = static_cast<Answer*>(raw);
  if (answer->result) {
    answer->reply->resolve(answer->result->dump(-1, ' ', false, Json::error_handler_t::replace));
  } else {
    answer->reply->reject(answer->result.error());
  }
  delete answer;
  return G_SOURCE_REMOVE;
}

struct Event {
  // A raw pointer to the Updater's emit_, so the Updater must outlive every event still queued on
  // the main loop.
  std::function<void(std::string)>* emit;
  std::string payload;
};

gboolean deliver_event(gpointer raw) {
  auto* event = static_cast<Event*>(raw);
  (*event->emit)(std::move(event->payload));
  delete event;
  return G_SOURCE_REMOVE;
}

// Turns a Status into the page's answer: its error when it failed, JSON null when it succeeded.
Result<Json> done(Status status) {
  if (!status) return std::move(status).take_error();
  return Json(nullptr);
}

}  // namespace

Updater::Updater(updater::UpdaterSettings settings, std::string executable, std::function<void(std::string)> emit)
    : settings_(std::move(settings)), executable_(std::move(executable)), emit_(std::move(emit)) {
  // The settings keep a pointer to stopping_, so whatever receives these settings can see stop()
  // being called.
  settings_.cancelled = &stopping_;
}

Updater::~Updater() { stop(); }

Status Updater::start() { return worker_.start("updater"); }

void Updater::stop() {
  // The flag is set before the join, so a job still running sees it and can end early instead of
  // holding up the join.
  stopping_.store(true);
  worker_.stop();
}

void Updater::run(const std::string& operation, const PageReplyPtr& reply) {
  std::function<Result<Json>()> job;
  if (operation == "check") {
    job = [this] { return check(); };
  } else if (operation == "download") {
    job = [this] { return done(download()); };
  } else if (operation == "install") {
    job = [this] { return done(install()); };
  } else if (operation == "download_and_install") {
    job = [this] {
      // No install is tried when the download failed; the download's error becomes the answer.
      if (Status downloaded = download(); !downloaded) return done(std::move(downloaded));
      return done(install());
    };
  } else {
    return reply->reject("updater." + operation + " is not available in this application");
  }
  worker_.post([job = std::move(job), reply] {
    // Always queued, never run here: answers and events touch the page on the main loop
    // only, in the order they were made.
    g_idle_add(deliver_answer, new Answer{reply, job()});
  });
}

Result<Json> Updater::check() {
  Result<std::optional<updater::ReleaseManifest>> found = updater::check_for_update(settings_);
  if (!found) {
    std::fprintf(stderr, "[updater] check failed: %s\n", found.error().c_str());
    return std::move(found).take_error();
  }
  // A fresh check drops any verified file, so install always needs a download of what this check
  // found.
  verified_.reset();
  found_ = std::move(*found);
  // No newer release answers null to the page.
  if (!found_) return Json(nullptr);
  std::fprintf(stderr, "[updater] version %s is available\n", found_->version.c_str());
  return updater::update_answer(*found_, settings_.running_version);
}

Status Updater::download() {
  if (!found_) return fail("there is no update to download; check for updates first");
  Result<std::string> file =
      updater::download_release(settings_, *found_, [this](const Json& event) { emit_on_main_loop(event); });
  if (!file) {
    std::fprintf(stderr, "[updater] download of %s failed: %s\n", found_->version.c_str(), file.error().c_str());
    return std::move(file).take_error();
  }
  verified_ = std::move(*file);
  return {};
}

Status Updater::install() {
  if (!verified_) return fail("there is no verified update to install; download it first");
  if (Status installed = updater::install_release(executable_, *verified_); !installed) {
    std::fprintf(stderr, "[updater] install failed: %s\n", installed.error().c_str());
    return installed;
  }
  std::fprintf(stderr, "[updater] version %s installed at %s\n", found_->version.c_str(), executable_.c_str());
  // Both are cleared, so a second install needs a fresh check and download.
  verified_.reset();
  found_.reset();
  return {};
}

void Updater::emit_on_main_loop(const Json& event) {
  g_idle_add(deliver_event, new Event{&emit_, event.dump()});
}

}  // namespace corvanta::shell::plugins
