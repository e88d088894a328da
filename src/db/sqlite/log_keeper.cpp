#include "db/sqlite/log_keeper.h"

#include "db/sqlite/damaged_files.h"
#include "db/sqlite/database.h"

namespace corvanta {

LogKeeper::~LogKeeper() {
  if (held_ && damaged_file_error(file_)) held_->leave_file_as_it_is();
}

void LogKeeper::hold() {
  if (held_) return;
  auto opened = connect();
  if (!opened) return;
  held_.emplace(std::move(*opened));
  file_ = database_file_path().value_or("");
}

}  // namespace corvanta
