#pragma once
// One idle connection to the database held beside the commands' own, so that a command's
// connection is never the file's last. The last close folds the log into the file, which
// syncs it, and the next open rebuilds the log's shared index: that doubled a trivial
// command. Holding no transaction, the kept connection blocks no reader, writer or
// checkpoint, and other processes open the file as before. Its own close, usually the
// last, folds the log in unless the file was found damaged meanwhile (connection.h).

#include <optional>

#include "db/sqlite/connection.h"

namespace corvanta {

class LogKeeper {
 public:
  // Opens the kept connection unless it is open. A failure is left to the command that
  // follows to meet and report; the next call tries again.
  void hold();
  bool holding() const { return held_.has_value(); }

 private:
  std::optional<Connection> held_;
};

}  // namespace corvanta
