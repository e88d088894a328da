// The updater against a loopback HTTPS server: manifests, redirects, limits, and a signed
// release downloaded with progress and installed over a copied program.

#include <gtest/gtest.h>

#include "lib/updater/download.h"
#include "lib/updater/updater.h"
#include "release_tools.h"

namespace corvanta::updater {
namespace {

using Json = nlohmann::json;
using testing::ReleaseServer;
using testing::SigningKey;
using testing::TempDir;
using testing::read_whole;
using testing::run_program;
using testing::write_file;

// Builds a manifest by hand instead of through check_for_update, so download tests can point at
// any address and signature; the version is fixed at 0.2.0 in text and parsed form.
ReleaseManifest release_at(const std::string& url, const std::string& signature) {
  ReleaseManifest release;
  release.version = "0.2.0";
  release.parsed_version = {.major = 0, .minor = 2, .patch = 0, .prerelease = {}};
  release.url = url;
  release.signature = signature;
  return release;
}

class UpdateFlow : public ::testing::Test {
 protected:
  // One HTTPS server and one signing key serve the whole suite; each test sets the routes it needs
  // before its first request.
  static void SetUpTestSuite() {
    server_ = new ReleaseServer;
    keys_ = new TempDir;
    key_ = new SigningKey(SigningKey::make(*keys_, "release"));
  }
  // The key is deleted before the folder holding it, and the server last.
  static void TearDownTestSuite() {
    delete key_;
    delete keys_;
    delete server_;
  }

  // Points at the shared server's manifest_path and trusts that server's own certificate through
  // ca_file; the running version 0.1.0 and platform linux-x86_64 are what manifests are compared
  // with.
  UpdaterSettings settings(const std::string& manifest_path = "/latest.json") const {
    return UpdaterSettings{.endpoint = server_->url(manifest_path),
                           .public_key = key_->public_key,
                           .ca_file = server_->certificate(),
                           .running_version = "0.1.0",
                           .platform = "linux-x86_64"};
  }

  // Puts a release file and its signature on the server; answers its manifest entry.
  Json publish(const std::string& name, const std::string& contents, const std::string& signed_contents) const {
    // Signs signed_contents and then overwrites the file with contents. Different texts publish a
    // file whose bytes no longer match its signature; the same text publishes a valid release.
    const std::string path = server_->folder() / name;
    write_file(path, signed_contents);
    const std::string signature = key_->sign(path);
    write_file(path, contents);
    // Answers an entry shaped like one platform's part of a manifest.
    return Json{{"url", server_->url("/" + name)}, {"signature", signature}};
  }

  static ReleaseServer* server_;
  static TempDir* keys_;
  static SigningKey* key_;
};

ReleaseServer* UpdateFlow::server_ = nullptr;
TempDir* UpdateFlow::keys_ = nullptr;
SigningKey* UpdateFlow::key_ = nullptr;

TEST_F(UpdateFlow, FindsAnUpdateOnlyWhenTheReleaseIsNewer) {
  struct Case {
    const char* name;
    Json route;
    bool update;
  };
  // Its address and signature are never fetched or checked here; only the version decides whether
  // an update is found.
  const Json release{{"url", "https://127.0.0.1/r"}, {"signature", "c2ln"}};
  // The running version and its own pre-release count as not newer, since 0.1.0-rc.1 sorts before
  // 0.1.0; 0.10.0 is newer than 0.1.0 by number, not by text.
  const Case cases[] = {
      {"no content", Json{{"status", 204}}, false},
      {"older", Json{{"body", Json{{"version", "0.0.9"}, {"url", "u"}, {"signature", "s"}}.dump()}}, false},
      {"the running version", Json{{"body", Json{{"version", "0.1.0"}, {"url", "u"}, {"signature", "s"}}.dump()}},
       false},
      {"its pre-release", Json{{"body", Json{{"version", "0.1.0-rc.1"}, {"url", "u"}, {"signature", "s"}}.dump()}},
       false},
      {"newer", Json{{"body", Json{{"version", "0.2.0"}, {"platforms", {{"linux-x86_64", release}}}}.dump()}}, true},
      {"newer, chunked", Json{{"chunked", true}, {"body", Json{{"name", "0.10.0"}, {"url", "u"}, {"signature", "s"}}.dump()}},
       true},
  };
  for (const Case& c : cases) {
    // Routes are set per case, so each check sees only this case's manifest.
    server_->routes(Json{{"/latest.json", c.route}}.dump());
    const auto found = check_for_update(settings());
    ASSERT_TRUE(found.ok()) << c.name << ": " << found.error();
    // Every case must succeed; has_value alone says whether an update was found, so "no content"
    // and older versions are empty answers, not errors.
    EXPECT_EQ(found->has_value(), c.update) << c.name;
  }
}

TEST_F(UpdateFlow, DownloadsVerifiesAndInstallsANewerRelease) {
  // The release is large enough that the checks below expect more than one progress event.
  const std::string release = "#!/bin/sh\necho new\n" + std::string(600 * 1024, '#') + "\n";
  // Signed and served contents are the same, so this release must verify.
  const Json entry = publish("corvanta-0.2.0", release, release);
  server_->routes(Json{{"/latest.json", {{"body", Json{{"version", "0.2.0"},
                                                      {"notes", "Faster maps"},
                                                      {"pub_date", "2026-12-01T00:00:00Z"},
                                                      {"platforms", {{"linux-x86_64", entry}}}}
                                                     .dump()}}},
                       {"/corvanta-0.2.0", {{"file", "corvanta-0.2.0"}}}}
                           .dump());
  const auto found = check_for_update(settings());
  ASSERT_TRUE(found.ok()) << found.error();
  ASSERT_TRUE(found->has_value());
  // The answer adds the running version as currentVersion and gives pub_date as pubDate.
  EXPECT_EQ(update_answer(**found, "0.1.0"), (Json{{"available", true},
                                                   {"version", "0.2.0"},
                                                   {"currentVersion", "0.1.0"},
                                                   {"notes", "Faster maps"},
                                                   {"pubDate", "2026-12-01T00:00:00Z"}}));

  std::vector<Json> events;
  // The callback receives each progress event in order; file holds the downloaded bytes.
  const auto file = download_release(settings(), **found, [&](const Json& event) { events.push_back(event); });
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(*file, release);
  ASSERT_GE(events.size(), 4u);  // started, more than one step of progress, finished
  EXPECT_EQ(events.front()["event"], "Started");
  EXPECT_EQ(events.front()["contentLength"], release.size());
  EXPECT_EQ(events.back()["event"], "Finished");
  EXPECT_EQ(events.back()["percent"], 100);
  // last starts below any percent, so the first event passes; after that, percent may never fall
  // from one event to the next.
  double last = -1;
  for (const Json& event : events) {
    ASSERT_TRUE(event["percent"].is_number()) << event.dump();
    EXPECT_GE(event["percent"].get<double>(), last) << event.dump();
    last = event["percent"].get<double>();
  }
  // The event before Finished is the last Progress, and it reports every byte: downloaded equals
  // the release size.
  EXPECT_EQ(events[events.size() - 2]["event"], "Progress");
  EXPECT_EQ(events[events.size() - 2]["downloaded"], release.size());

  // The old program is a runnable script; after install_release replaces it, running the same path
  // must print the new release's output.
  TempDir install_dir;
  const std::string program = install_dir / "corvanta";
  write_file(program, "#!/bin/sh\necho old\n");
  chmod(program.c_str(), 0755);
  ASSERT_TRUE(install_release(program, *file).ok());
  std::string printed;
  EXPECT_EQ(run_program({program}, &printed), 0);
  EXPECT_EQ(printed, "new\n");
}

TEST_F(UpdateFlow, ARefusedReleaseIsNeverHandedOn) {
  const std::string good = "#!/bin/sh\necho new\n";
  struct Case {
    const char* name;
    Json route;
    bool tamper;
    const char* error;
  };
  // tamper makes publish serve bytes that differ from the signed ones; the 404 case fails on the
  // HTTP status instead.
  const Case cases[] = {
      {"tampered file", Json{{"file", "release"}}, true, "the release file does not match its signature"},
      {"missing file", Json{{"status", 404}}, false, "the release download answered with status 404"},
  };
  for (const Case& c : cases) {
    // The signature always covers good; only the served text changes between cases.
    Json entry = publish("release", c.tamper ? good + "rm -rf ~\n" : good, good);
    server_->routes(Json{{"/release", c.route}}.dump());
    const ReleaseManifest manifest = release_at(entry["url"], entry["signature"]);
    // An empty callback, since no progress events are checked here.
    const auto file = download_release(settings(), manifest, {});
    // A refused download answers only an error, never the file's bytes.
    ASSERT_FALSE(file.ok()) << c.name;
    EXPECT_EQ(file.error(), c.error) << c.name;
  }
}

TEST_F(UpdateFlow, RefusesPlainHttpRedirectsToItAndUntrustedServers) {
  struct Case {
    const char* name;
    std::string endpoint;
    std::string ca_file;
    std::string error_start;
  };
  // /to-http redirects to the plain-HTTP address of the manifest, /to-https redirects with 307 to
  // a relative path, /to-ftp to another scheme, and /loop to itself.
  server_->routes(Json{{"/latest.json", {{"status", 204}}},
                       {"/to-http", {{"location", "http://127.0.0.1:" + std::to_string(server_->port()) + "/latest.json"}}},
                       {"/to-https", {{"status", 307}, {"location", "/latest.json"}}},
                       {"/to-ftp", {{"location", "ftp://127.0.0.1/latest.json"}}},
                       {"/loop", {{"location", "/loop"}}}}
                      .dump());
  const std::string port = std::to_string(server_->port());
  const std::string ca = server_->certificate();
  // error_start is only a prefix, because some messages go on after the fixed part.
  const Case cases[] = {
      {"plain HTTP manifest", "http://127.0.0.1:" + port + "/latest.json", ca,
       "plain HTTP is refused: http://127.0.0.1:" + port + "/latest.json"},
      {"redirect to plain HTTP", server_->url("/to-http"), ca,
       "plain HTTP is refused: http://127.0.0.1:" + port + "/latest.json"},
      {"redirect to another scheme", server_->url("/to-ftp"), ca, "only HTTPS addresses are allowed: ftp://"},
      {"endless redirects", server_->url("/loop"), ca, "the release server redirected too many times"},
      {"certificate not trusted", server_->url("/latest.json"), "", "the release server's certificate cannot be trusted"},
      {"certificate for another host", "https://localhost:" + port + "/latest.json", ca,
       "the release server's certificate cannot be trusted"},
      {"not an address", "https://", ca, "the address is not valid: https://"},
  };
  for (const Case& c : cases) {
    // Each case starts from working settings and changes only the endpoint and the trusted
    // certificate; an empty ca_file leaves the test server's certificate untrusted.
    UpdaterSettings s = settings();
    s.endpoint = c.endpoint;
    s.ca_file = c.ca_file;
    const auto found = check_for_update(s);
    ASSERT_FALSE(found.ok()) << c.name;
    // rfind at position 0 checks only whether the error begins with error_start.
    EXPECT_EQ(found.error().rfind(c.error_start, 0), 0u) << c.name << ": " << found.error();
  }
  // A redirect that stays on HTTPS is followed.
  const auto followed = check_for_update(settings("/to-https"));
  ASSERT_TRUE(followed.ok()) << followed.error();
  EXPECT_FALSE(followed->has_value());
}

TEST_F(UpdateFlow, RefusesAnOversizeManifestWithOrWithoutItsLength) {
  for (bool chunked : {false, true}) {
    // The body is one byte over kManifestLimit, sent first with its length and then chunked
    // without one; both must be refused with the same message.
    server_->routes(Json{{"/latest.json", {{"fill", kManifestLimit + 1}, {"chunked", chunked}}}}.dump());
    const auto found = check_for_update(settings());
    ASSERT_FALSE(found.ok()) << chunked;
    EXPECT_EQ(found.error(), "the manifest is larger than 1 MiB") << chunked;
  }
  // Exactly at the limit is still read (and then found to be no JSON).
  server_->routes(Json{{"/latest.json", {{"fill", kManifestLimit}}}}.dump());
  EXPECT_EQ(check_for_update(settings()).error(), "the manifest is not valid JSON");
}

TEST_F(UpdateFlow, ABuildWithoutAKeyDownloadsNothing) {
  // An empty route table, since the download must be refused before any request.
  server_->routes("{}");
  UpdaterSettings s = settings();
  // With no key at all, download_release refuses with "no key"; verify_release uses "no valid key"
  // for an empty or malformed one.
  s.public_key.clear();
  const ReleaseManifest manifest = release_at(server_->url("/release"), "c2ln");
  const auto file = download_release(s, manifest, {});
  ASSERT_FALSE(file.ok());
  EXPECT_EQ(file.error(), "this build has no key to check updates with");
}

}  // namespace
}  // namespace corvanta::updater
