// Where the program looks for its releases and the key their signatures are checked
// with. A release build names its own host and key through CORVANTA_RELEASE_HOST and
// CORVANTA_UPDATER_PUBKEY; without them the endpoint is the public host and the key empty.

#include "lib/app/app_config.h"

#ifndef CORVANTA_RELEASE_HOST
#define CORVANTA_RELEASE_HOST "releases.corvanta.app"
#endif
#ifndef CORVANTA_UPDATER_PUBKEY
#define CORVANTA_UPDATER_PUBKEY ""
#endif

namespace corvanta {

UpdaterConfig updater_config() {
  return UpdaterConfig{
      .endpoints = {std::string("https://") + CORVANTA_RELEASE_HOST +
                    "/storage/v1/object/public/corvanta_release/latest.json"},
      .pubkey = CORVANTA_UPDATER_PUBKEY,
  };
}

}  // namespace corvanta
