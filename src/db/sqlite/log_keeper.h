#pragma once
// One idle connection to the database held beside the commands' own, so that a command's
// connection is never the file's last. The last close folds the log into the file, which
// syncs it, and the next open rebuilds the log's shared index: that doubled a trivial
// command. Holding no transaction, the kept connection blocks no reader, writer or
// checkpoint, and other processes open the file as before.

#include <optional>
#include <string>

#include "db/sqlite/connection.h"

namespace corvanta {

class LogKeeper {
 public:
  LogKeeper() = default;
  // Its close is usually the last and folds the log into the file, unless the file has
  // been found damaged meanwhile: then both stay as they are.
  ~LogKeeper();
  LogKeeper(const LogKeeper&) = delete;
  LogKeeper& operator=(const LogKeeper&) = delete;

  // Opens the kept connection unless it is open. A failure is left to the command that
  // follows to meet and report; the next call tries again.
  void hold();
  bool holding() const { return held_.has_value(); }

 private:
  std::optional<Connection> held_;
  std::string file_;
};

}  // namespace corvanta
