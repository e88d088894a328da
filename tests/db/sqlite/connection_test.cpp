/*
 * Tests how the SQLite connection layer handles a commit that hits a full disk, a batch that
 * cannot get the write lock, and two live uses of one SQL text. FullDisk registers an extra SQLite
 * VFS that wraps each file of the default one. For write-ahead log files only, it answers writes
 * with SQLITE_FULL while its process-wide flag is set. A test opens its database through the
 * FullDisk URI and sets the flag only around the work that should fail.
 */
#include "db/sqlite/connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <string>

#include "db/store/projects.h"
#include "lib/commands/command_bodies.h"
#include "support/test_support.h"

namespace corvanta {
namespace {

// The default file system, except that a write-ahead log stops taking writes while
// `full` is set, as on a full disk. Every other call goes to the default one unchanged.
class FullDisk {
 public:
  static constexpr const char* kName = "corvanta-test-full-disk";
  static inline std::atomic<bool> full{false};

  static void install() {
    // Registering twice under one name is avoided, so every test may call install; the first call
    // fixes real_ to whatever the default VFS is at that moment.
    if (sqlite3_vfs_find(kName)) return;
    real_ = sqlite3_vfs_find(nullptr);
    // Copying the default VFS keeps all of its file-system calls; only the name, the list link,
    // the per-file size and xOpen are changed below.
    vfs_ = *real_;
    vfs_.zName = kName;
    vfs_.pNext = nullptr;
    // SQLite allocates szOsFile bytes for each file it opens through a VFS, so this reserves room
    // for the File header followed directly by the default VFS's own file object.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = open;
    // Not made the default, so only connections that name it, as uri does with the vfs query
    // parameter, go through it.
    sqlite3_vfs_register(&vfs_, /*makeDflt=*/0);
  }

  static std::string uri(const std::string& path) { return "file:" + path + "?vfs=" + kName; }

 private:
  // Header of each wrapped file: base must come first so SQLite's sqlite3_file pointer can be cast
  // to File, real points at the default VFS's file stored just after it, and wal marks a
  // write-ahead log file.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool wal;
  };

  static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    auto* shim = reinterpret_cast<File*>(file);
    // The inner file lives in the same allocation right after the header, in the extra bytes that
    // szOsFile reserved.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // SQLite passes SQLITE_OPEN_WAL only when opening a log file, so only those files can ever
    // refuse writes.
    shim->wal = (flags & SQLITE_OPEN_WAL) != 0;
    int rc = real_->xOpen(real_, name, shim->real, flags, out_flags);
    // If the default open left no methods, the wrapper leaves none either, so SQLite treats the
    // file as never opened and calls no close on it.
    shim->base.pMethods = shim->real->pMethods ? &methods_ : nullptr;
    return rc;
  }

  // Every method from here down forwards to the same method of the wrapped file with the same
  // arguments; only write adds a rule.
  static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
  static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
  }
  static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // While full is set, a log write fails with SQLITE_FULL and nothing reaches the file; the main
    // database file keeps taking writes.
    if (reinterpret_cast<File*>(f)->wal && full) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
  static int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
  static int file_size(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
  static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
  static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
  static int check_reserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
  static int file_control(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
  }
  static int sector_size(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
  static int device(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
  static int shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
  }
  static int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
  }
  static void shm_barrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
  static int shm_unmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
  static int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
  }
  static int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
  }

  // Default VFS captured by the first install; every wrapped open goes through it, and the size of
  // its file objects sets szOsFile.
  static inline sqlite3_vfs* real_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  // Version 3 of the method table, so SQLite also calls the shared-memory and memory-map entries,
  // which forward like the rest; entries must keep the order of sqlite3_io_methods.
  static inline const sqlite3_io_methods methods_ = {
      3,         close,    read,        write,   truncate,  sync,      file_size,   lock,    unlock,
      check_reserved, file_control, sector_size, device, shm_map, shm_lock, shm_barrier, shm_unmap, fetch,
      unfetch};
};

std::string scalar(Connection& db, const std::string& sql) {
  auto stmt = db.prepare(sql);
  if (!stmt || stmt->step() != SQLITE_ROW) return "<none>";
  const auto* text = sqlite3_column_text(stmt->raw(), 0);
  return text ? reinterpret_cast<const char*>(text) : "NULL";
}

TEST(WriteBatch, FailedCommitAnswersItsOwnErrorAndLeavesTheConnectionUsable) {
  FullDisk::install();
  testing::TempDir dir;
  // Opened through the FullDisk URI, so every file of this database goes through the wrapping VFS.
  auto db = open_database_file(FullDisk::uri(dir / "full.db"));
  ASSERT_TRUE(db) << db.error();

  auto stored = command::in_one_batch(*db, [&] {
    FullDisk::full = true;  // the rows fit in memory; the disk fills before the commit
    return insert_project(*db, "lost", std::nullopt);
  });
  // Cleared before any assertion, because a failing ASSERT returns at once and would leave the
  // static flag set for every later test.
  FullDisk::full = false;
  ASSERT_FALSE(stored);
  // The message joins the batch's own commit prefix with SQLite's text for SQLITE_FULL.
  EXPECT_EQ(stored.error(), "Failed to commit changes: database or disk is full");
  // No row survives, so the failed commit left none of the batch's insert behind.
  EXPECT_EQ(scalar(*db, "SELECT count(*) FROM projects"), "0");

  // A second batch on the same connection succeeds, and only its row is present, so the failure
  // left no open transaction behind.
  auto again = command::in_one_batch(*db, [&] { return insert_project(*db, "kept", std::nullopt); });
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(scalar(*db, "SELECT group_concat(name) FROM projects"), "kept");
}

TEST(WriteBatch, NothingIsWrittenWhenTheWriteLockCannotBeHad) {
  // One busy timeout (5 s) is waited for here; the answer shows that nothing ran after it.
  testing::DataHome home;
  auto holder = home.connect_or_die();
  auto db = home.connect_or_die();
  // BEGIN IMMEDIATE takes the write lock at once and holds it until the ROLLBACK below, so db's
  // batch cannot begin.
  ASSERT_TRUE(holder.exec("BEGIN IMMEDIATE"));
  bool ran = false;
  auto stored = command::in_one_batch(db, [&] {
    ran = true;
    return insert_project(db, "p", std::nullopt);
  });
  // Released before asserting, so the lock never outlives an early return.
  ASSERT_TRUE(holder.exec("ROLLBACK"));
  ASSERT_FALSE(stored);
  EXPECT_EQ(stored.error(), "Failed to begin changes: database is locked");
  // The body never ran: when beginning fails, the batch stops without running the writes outside a
  // transaction.
  EXPECT_FALSE(ran);
  EXPECT_EQ(scalar(db, "SELECT count(*) FROM projects"), "0");
}

TEST(Connection, NestedUseOfOneStatementGetsItsOwn) {
  testing::DataHome home;
  auto db = connect();
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->exec("INSERT INTO preferences (key, value) VALUES ('a', '1'), ('b', '2')"));
  const std::string sql = "SELECT value FROM preferences ORDER BY key";
  // outer is left on its first row while the same SQL text is prepared again.
  auto outer = db->prepare(sql);
  ASSERT_TRUE(outer);
  ASSERT_EQ(outer->step(), SQLITE_ROW);
  {
    // If prepare handed back the outer statement for the same text, stepping it here would restart
    // that walk, and outer's next row would not be the second one.
    auto inner = db->prepare(sql);
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->step(), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(inner->raw(), 0)), "1");
  }
  // The outer walk is undisturbed by the inner one.
  ASSERT_EQ(outer->step(), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(outer->raw(), 0)), "2");
}

}  // namespace
}  // namespace corvanta
