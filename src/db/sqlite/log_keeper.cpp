/*
 * Opens the kept connection through connect once; a failure leaves it empty.
 */
#include "db/sqlite/log_keeper.h"

#include "db/sqlite/database.h"

namespace corvanta {

void LogKeeper::hold() {
  if (held_) return;
  if (auto opened = connect()) held_.emplace(std::move(*opened));
}

}  // namespace corvanta
