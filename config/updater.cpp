// Where the program looks for its releases, the key their signatures are checked with and
// which certificates the release server may show. A release build names its own host and
// key through CORVANTA_RELEASE_HOST and CORVANTA_UPDATER_PUBKEY; without them the endpoint
// is the public host and the key empty. Only a separate test build, configured with
// CORVANTA_UPDATER_TEST_ENDPOINT and CORVANTA_UPDATER_TEST_CA, points elsewhere: the
// shipped program reads none of this from a file, a switch or the environment.

#include "lib/app/app_config.h"

#ifndef CORVANTA_RELEASE_HOST
#define CORVANTA_RELEASE_HOST "releases.corvanta.app"
#endif
#ifndef CORVANTA_UPDATER_PUBKEY
#define CORVANTA_UPDATER_PUBKEY ""
#endif

namespace corvanta {

UpdaterConfig updater_config() {
#ifdef CORVANTA_UPDATER_TEST_ENDPOINT
  return UpdaterConfig{
      .endpoints = {CORVANTA_UPDATER_TEST_ENDPOINT},
      .pubkey = CORVANTA_UPDATER_PUBKEY,
      .ca_file = CORVANTA_UPDATER_TEST_CA,
  };
#else
  return UpdaterConfig{
      .endpoints = {std::string("https://") + CORVANTA_RELEASE_HOST +
                    "/storage/v1/object/public/corvanta_release/latest.json"},
      .pubkey = CORVANTA_UPDATER_PUBKEY,
      .ca_file = {},
  };
#endif
}

}  // namespace corvanta
