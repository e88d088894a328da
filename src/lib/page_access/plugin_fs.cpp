/*
 * Runs the page's fs plugin operations on the local file system, each with a PathJudge that checks
 * the real path of whatever it opens. fs_operation dispatches by operation name. A call that
 * continues earlier work (writing to an open file, reading the next line or the next chunk) finds
 * its entry in OpenFiles by rid. Every other call takes a "path" and opens it through the judged
 * openers. OpenFiles keeps its table under a lock of its own, and each entry has its own mutex, so
 * calls on one file run one at a time while calls on different files can overlap. Answers are
 * JSON: binary data in base64, text made valid UTF-8.
 */
#include "lib/page_access/plugin_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "lib/json/indented_json.h"
#include "lib/page_access/safe_create.h"
#include "lib/page_access/sealed_files.h"

namespace corvanta {

// One handle the page holds by rid. It is shared, so a call that found it can keep using it after
// another call closes its rid.
struct OpenFiles::Entry {
  enum class Kind { Open, Lines, Chunks, Sealed };
  std::mutex mutex;          // one call at a time on the file
  UniqueFd fd;
  std::string path;
  // find_entry refuses an id whose kind differs from the one asked for, so, for example, a line
  // reader's rid cannot be written to.
  Kind kind = Kind::Open;
  std::string pending;       // bytes read past the last returned line
  // Set once read returned 0; pending may still hold a last line without a newline.
  bool at_end = false;
  uint64_t remaining = 0;    // a chunked read's bytes still to send
};

OpenFiles::OpenFiles() = default;
OpenFiles::~OpenFiles() = default;

// Ids come from next_id_ under the table's lock and add never hands one out twice, so a closed rid
// stays unknown.
int64_t OpenFiles::add(std::shared_ptr<Entry> entry) {
  std::lock_guard lock(mutex_);
  const int64_t id = next_id_++;
  entries_.emplace(id, std::move(entry));
  return id;
}

// Returns a shared copy, so the caller can use the entry after the table's lock is let go.
std::shared_ptr<OpenFiles::Entry> OpenFiles::find(int64_t id) {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second;
}

// Drops only the table's hold; an entry that another call still holds stays alive until that call
// lets go of it.
bool OpenFiles::close(int64_t id) {
  std::lock_guard lock(mutex_);
  return entries_.erase(id) > 0;
}

size_t OpenFiles::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

// Moves the handle out and forgets the rid in one locked step, so a sealed file's handle is given
// out at most once. An unknown id, or one of any other kind, gives an empty handle.
UniqueFd OpenFiles::take_sealed(int64_t id) {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(id);
  if (it == entries_.end() || it->second->kind != Entry::Kind::Sealed) return UniqueFd();
  UniqueFd fd = std::move(it->second->fd);
  entries_.erase(it);
  return fd;
}

namespace {

using Json = nlohmann::json;

// strerror turns the error number into text, giving for example "Failed to read /p: No such file
// or directory".
Error failed(const std::string& what, const std::string& path, int error_number) {
  return fail("Failed to " + what + " " + path + ": " + std::strerror(error_number));
}

// The value must be a string: a number or null under the key counts as missing.
Result<std::string> text_arg(const Json& args, const char* key) {
  if (!args.is_object() || !args.contains(key) || !args[key].is_string()) {
    return fail(std::string("missing required key ") + key);
  }
  return args[key].get<std::string>();
}

// A key that is absent or not a boolean gives the fallback, so {"append": 1} means no append.
bool flag(const Json& args, const char* key, bool fallback = false) {
  if (!args.is_object() || !args.contains(key) || !args[key].is_boolean()) return fallback;
  return args[key].get<bool>();
}

// rid must be a JSON integer; 3.0 and "3" are both refused as missing.
Result<int64_t> rid_arg(const Json& args) {
  if (!args.is_object() || !args.contains("rid") || !args["rid"].is_number_integer()) {
    return fail("missing required key rid");
  }
  return args["rid"].get<int64_t>();
}

// The open entry of this kind under the call's id, or the error naming what was asked for.
Result<std::shared_ptr<OpenFiles::Entry>> find_entry(int64_t rid, OpenFiles& files, OpenFiles::Entry::Kind kind,
                                                     const std::string& missing) {
  std::shared_ptr<OpenFiles::Entry> entry = files.find(rid);
  // An entry of another kind gets the same text as an unknown id.
  if (!entry || entry->kind != kind) return fail(missing + std::to_string(rid));
  return entry;
}

std::string valid_utf8(std::string text) {
  // Text that already validates is returned as it is; otherwise GLib's g_utf8_make_valid replaces
  // the invalid sequences.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out(fixed);
  g_free(fixed);
  return out;
}

std::string read_too_large(const std::string& path, uint64_t size, uint64_t limit) {
  return "Failed to read " + path + ": the file holds " + std::to_string(size) +
         " bytes, more than the limit of " + std::to_string(limit) + " bytes";
}

// Up to `count` bytes from the handle's position; fewer only at the file's end.
Result<std::string> read_up_to(int fd, uint64_t count, const std::string& path) {
  // The buffer is sized to the request and shrunk to what arrived, so callers keep count within
  // their own limits.
  std::string content(static_cast<size_t>(count), '\0');
  size_t filled = 0;
  while (filled < content.size()) {
    const ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
    if (n < 0) {
      // A read cut short by a signal is simply tried again.
      if (errno == EINTR) continue;
      return failed("read", path, errno);
    }
    // A 0 read is the file's end, the only case where fewer than count bytes come back.
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  content.resize(filled);
  return content;
}

// A regular file, judged, within the read limit; the size is what fstat said when opened.
Result<JudgedFile> open_for_read(const std::string& path, const PathJudge& judge) {
  Result<JudgedFile> file = open_judged_for_reading(path, judge, "read");
  if (!file) return file;
  // The limit is checked against the size fstat gave at opening; a file that grows later is caught
  // by the readers.
  if (file->size > kMaxReadFileBytes) return fail(read_too_large(path, file->size, kMaxReadFileBytes));
  return file;
}

// The whole file in one answer: only as much as one answer carries.
Result<std::string> read_whole(const std::string& path, const PathJudge& judge) {
  Result<JudgedFile> file = open_for_read(path, judge);
  if (!file) return std::move(file).take_error();
  // A larger file must be read with "chunked", which keeps each answer within kReadChunkBytes.
  if (file->size > kReadChunkBytes) {
    return fail("Failed to read " + path + ": the file holds " + std::to_string(file->size) +
                " bytes, more than one answer carries (" + std::to_string(kReadChunkBytes) +
                "); read it with \"chunked\"");
  }
  // One byte past the size tells a file that grew since it was opened.
  Result<std::string> content = read_up_to(file->fd.get(), file->size + 1, path);
  // Example: size 100, so 101 bytes are asked for. If 101 come back, the file grew and the read
  // fails.
  if (content && content->size() > file->size) return fail("Failed to read " + path + ": the file grew while it was read");
  return content;
}

std::string base64(std::string_view bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(encoded);
  g_free(encoded);
  return out;
}

// The next chunk of a chunked read, base64; null once the whole size was sent.
Result<Json> next_chunk(OpenFiles::Entry& entry) {
  // Null marks the end. remaining counts down from the size at opening, so bytes added since then
  // are never sent.
  if (entry.remaining == 0) return Json(nullptr);
  Result<std::string> chunk = read_up_to(entry.fd.get(), std::min(entry.remaining, kReadChunkBytes), entry.path);
  if (!chunk) return std::move(chunk).take_error();
  // An empty read while bytes are still owed means the file got shorter than its size at opening.
  if (chunk->empty()) return fail("Failed to read " + entry.path + ": the file shrank while it was read");
  entry.remaining -= chunk->size();
  return Json(base64(*chunk));
}

// {"size", "rid", "sealed": true}: the whole file in a sealed memory file under the rid;
// for a text read, "text" says whether the bytes are UTF-8 without a NUL, which the page
// may then take as a string as it stands.
Result<Json> start_sealed_read(const std::string& path, const JudgedFile& file, OpenFiles& files, bool text_read) {
  Result<UniqueFd> sealed = sealed_file_of_file(file.fd.get(), file.size, path);
  if (!sealed) return std::move(sealed).take_error();
  // The UTF-8 check runs only for a text read; a plain read_file answer has no "text" key.
  const bool text = text_read && holds_utf8_text(sealed->get(), file.size);
  auto entry = std::make_shared<OpenFiles::Entry>();
  entry->fd = std::move(*sealed);
  entry->path = path;
  entry->kind = OpenFiles::Entry::Kind::Sealed;
  // The entry is in the table before the answer names its rid, so take_sealed can find it as soon
  // as the page asks.
  Json answer{{"size", file.size}, {"rid", files.add(std::move(entry))}, {"sealed", true}};
  if (text_read) answer["text"] = text;
  return answer;
}

// {"size", "rid", "data"}: the first chunk, and the id for the rest (null when it all fit).
Result<Json> start_chunked_read(const std::string& path, const PathJudge& judge, OpenFiles& files, bool sealed,
                                bool text_read) {
  Result<JudgedFile> file = open_for_read(path, judge);
  if (!file) return std::move(file).take_error();
  // sealed is honoured only up to kSealedReadMaxBytes; a larger file falls back to plain chunks.
  if (sealed && file->size <= kSealedReadMaxBytes) return start_sealed_read(path, *file, files, text_read);
  auto entry = std::make_shared<OpenFiles::Entry>();
  entry->fd = std::move(file->fd);
  entry->path = path;
  entry->kind = OpenFiles::Entry::Kind::Chunks;
  entry->remaining = file->size;
  // The first chunk goes in the opening answer. For an empty file next_chunk gives null, which is
  // answered as data "".
  Result<Json> first = next_chunk(*entry);
  if (!first) return first;
  Json out{{"size", file->size}, {"rid", nullptr}, {"data", first->is_null() ? Json("") : *first}};
  // Only a read that still owes bytes gets a rid. Otherwise the entry is never registered and is
  // dropped at the end of this call.
  if (entry->remaining > 0) out["rid"] = files.add(std::move(entry));
  return out;
}

Result<Json> continue_chunked_read(const Json& args, OpenFiles& files) {
  Result<int64_t> rid = rid_arg(args);
  if (!rid) return std::move(rid).take_error();
  Result<std::shared_ptr<OpenFiles::Entry>> found = find_entry(*rid, files, OpenFiles::Entry::Kind::Chunks, "Failed to read: no chunked read with id ");
  if (!found) return std::move(found).take_error();
  const std::shared_ptr<OpenFiles::Entry> entry = *found;
  // The entry's lock keeps two calls from reading one handle at once, so remaining and the file
  // position move together.
  std::lock_guard lock(entry->mutex);
  Result<Json> chunk = next_chunk(*entry);
  // The read is done, whole or failed: the file goes.
  if (!chunk || chunk->is_null() || entry->remaining == 0) files.close(*rid);
  return chunk;
}

Status write_all(int fd, std::string_view bytes, const std::string& path) {
  // write_fully's error number is turned into the usual failure text.
  if (const int error = write_fully(fd, bytes).error) return failed("write", path, error);
  return {};
}

Status append_to_file(const std::string& path, std::string_view bytes, const PathJudge& judge) {
  Result<JudgedFile> file = open_judged_for_writing(path, O_CREAT | O_APPEND | O_WRONLY, judge, "write");
  if (!file) return std::move(file).take_error();
  // The handle is released from JudgedFile so that the close below happens here and its failure
  // can be reported.
  const int fd = file->fd.release();
  Status status = append_whole(fd, bytes, path);
  // A close failure counts only when the append succeeded, so the first error is the one reported.
  if (::close(fd) != 0 && status.ok()) return failed("write", path, errno);
  return status;
}

// Plain, recursive, or strictly below a folder without passing a link ("beneath"); an
// exclusive one fails when anything is at the path, so the page can try another name.
Result<Json> make_folder(const std::string& path, const Json& args, const PathJudge& judge) {
  const bool recursive = flag(args, "recursive");
  const auto refused = [&](const std::string& reason) {
    return fail("Failed to create the folder " + path + ": " + reason);
  };
  // Refused up front because making parents accepts a folder that already exists, which an
  // exclusive make must not do.
  if (flag(args, "exclusive") && recursive) return refused("an exclusive folder is made alone, not with its parents");
  if (args.contains("beneath")) {
    // A beneath that is not a string is refused before anything is judged.
    if (!args["beneath"].is_string()) return refused("beneath must name a folder");
    const std::string beneath = args["beneath"].get<std::string>();
    // The folder is judged where it really is, and the new folders are reached from there.
    Result<std::vector<std::string>> below = components_beneath(beneath, path);
    // A path that components_beneath does not accept is refused with its reason, before the folder
    // is judged.
    if (!below) return refused(below.error());
    Result<JudgedPath> folder = judge_path(beneath, judge, "create the folder");
    if (!folder) return std::move(folder).take_error();
    std::string real_path = folder->real;
    // The new folder's real path is the judged folder's real path with each component joined on in
    // order.
    for (const std::string& component : *below) real_path = joined_path(real_path, component);
    Status made = make_folder_beneath(folder->real, real_path, recursive);
    if (!made) return refused(made.error());
    return Json(nullptr);
  }
  // Made where the judged path really leads, not wherever its links point by now.
  Result<JudgedPath> judged = judge_path(path, judge, "create the folder");
  if (!judged) return std::move(judged).take_error();
  const std::string& real = judged->real;
  std::error_code ec;
  if (recursive) {
    std::filesystem::create_directories(real, ec);
    // create_directories reports no error when something already exists at the path, so a file
    // there is caught by is_directory and reported as EEXIST.
    if (!ec && !std::filesystem::is_directory(real, ec)) return failed("create the folder", path, EEXIST);
  } else if (::mkdir(real.c_str(), 0755) != 0) {
    // mkdir(2) already fails on anything at the path, a dangling link included.
    return failed("create the folder", path, errno);
  }
  // Only the recursive branch can leave an error in ec.
  if (ec) return refused(ec.message());
  return Json(nullptr);
}

Result<Json> read_dir(const std::string& path, const PathJudge& judge) {
  Result<JudgedFile> folder = open_judged_folder(path, judge, "read the folder");
  if (!folder) return std::move(folder).take_error();
  // Listed through the judged handle: the name may lead elsewhere by now.
  DIR* listing = ::fdopendir(folder->fd.get());
  if (!listing) return failed("read the folder", path, errno);
  // Once fdopendir succeeds, the listing owns the handle and closedir closes it, so it is released
  // here. On failure the JudgedFile still holds it.
  folder->fd.release();
  std::vector<Json> entries;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    // Only real entries are listed, never the folder itself or its parent.
    if (name == "." || name == "..") continue;
    struct stat info;
    // AT_SYMLINK_NOFOLLOW makes a link show as isSymlink instead of as what it points to. An entry
    // that cannot be looked at is listed with all three flags false.
    const bool known = ::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0;
    entries.push_back(Json{{"name", name},
                           {"isDirectory", known && S_ISDIR(info.st_mode)},
                           {"isFile", known && S_ISREG(info.st_mode)},
                           {"isSymlink", known && S_ISLNK(info.st_mode)}});
  }
  ::closedir(listing);
  // Names are sorted as strings compare, so the order does not depend on readdir's.
  std::sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) { return a["name"] < b["name"]; });
  return Json(entries);
}

Result<Json> open_file(const Json& args, OpenFiles& files, const PathJudge& judge) {
  Result<std::string> path = text_arg(args, "path");
  if (!path) return std::move(path).take_error();
  const bool append = flag(args, "append");
  const bool write = flag(args, "write") || append;
  // read defaults to true only when nothing writes. {} opens read-only, {"append": true}
  // write-only with O_APPEND, and {"read": true, "write": true} read-write.
  const bool read = flag(args, "read", !write);
  int flags = 0;
  flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  if (append) flags |= O_APPEND;
  if (flag(args, "truncate")) flags |= O_TRUNC;
  if (flag(args, "create") || flag(args, "createNew")) flags |= O_CREAT;
  // createNew sets O_CREAT as well, so O_EXCL always comes with it and the open fails when
  // anything is already at the path.
  if (flag(args, "createNew")) flags |= O_EXCL;
  // Reading alone never makes or changes a file; anything else may.
  const bool changes = write || (flags & (O_CREAT | O_TRUNC)) != 0;
  // The writing opener is chosen even for a read-only open with truncate or create, since those
  // change the file.
  Result<JudgedFile> file =
      changes ? open_judged_for_writing(*path, flags, judge, "open") : open_judged_for_reading(*path, judge, "open");
  if (!file) return std::move(file).take_error();
  auto entry = std::make_shared<OpenFiles::Entry>();
  entry->fd = std::move(file->fd);
  entry->path = *path;
  // The entry keeps the default kind Open, the only kind write_open_file accepts.
  return Json(files.add(std::move(entry)));
}

Result<Json> write_open_file(const Json& args, OpenFiles& files) {
  Result<int64_t> rid = rid_arg(args);
  if (!rid) return std::move(rid).take_error();
  Result<std::shared_ptr<OpenFiles::Entry>> found = find_entry(*rid, files, OpenFiles::Entry::Kind::Open, "Failed to write: no open file with id ");
  if (!found) return std::move(found).take_error();
  const std::shared_ptr<OpenFiles::Entry> entry = *found;
  std::lock_guard lock(entry->mutex);
  Result<std::string> data = text_arg(args, "data");
  if (!data) return std::move(data).take_error();
  gsize length = 0;
  // GLib decodes the base64 text; the answer is the number of decoded bytes, all of which
  // write_all has written.
  guchar* decoded = g_base64_decode(data->c_str(), &length);
  const std::string bytes(reinterpret_cast<const char*>(decoded), length);
  g_free(decoded);
  Status status = write_all(entry->fd.get(), bytes, entry->path);
  if (!status) return std::move(status).take_error();
  return Json(bytes.size());
}

Result<Json> next_line(const Json& args, OpenFiles& files) {
  Result<int64_t> rid = rid_arg(args);
  if (!rid) return std::move(rid).take_error();
  Result<std::shared_ptr<OpenFiles::Entry>> found = find_entry(*rid, files, OpenFiles::Entry::Kind::Lines, "Failed to read a line: no open file with id ");
  if (!found) return std::move(found).take_error();
  const std::shared_ptr<OpenFiles::Entry> entry = *found;
  std::lock_guard lock(entry->mutex);
  while (true) {
    // A line already buffered is answered before anything more is read.
    const size_t newline = entry->pending.find('\n');
    if (newline != std::string::npos) {
      std::string line = entry->pending.substr(0, newline);
      entry->pending.erase(0, newline + 1);
      // A CRLF line loses its \r as well: a file holding "a\r\nb" gives "a", then "b", then null.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return Json(valid_utf8(std::move(line)));
    }
    // At the end, a remainder without a newline is the last line; only the call after it answers
    // null.
    if (entry->at_end) {
      if (entry->pending.empty()) {
        files.close(*rid);  // the reader is done: null says so and frees the file
        return Json(nullptr);
      }
      return Json(valid_utf8(std::exchange(entry->pending, {})));
    }
    // Reads 64 KiB at a time and loops until a newline or the end shows up.
    char buffer[64 * 1024];
    const ssize_t n = ::read(entry->fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed("read", entry->path, errno);
    }
    // A 0 read only marks the end; appending no bytes changes nothing, and the next loop answers
    // from pending.
    if (n == 0) entry->at_end = true;
    entry->pending.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

bool is_kept_write(std::string_view operation, const Json& args) {
  // A "kept" key with any value makes the write a kept one.
  return operation == "write_text_file" && args.is_object() && args.contains("kept");
}

Status write_kept_answer(const std::string& path, std::string_view json, const PathJudge& judge) {
  // A whole-file target with no beneath, so it replaces whatever is at path.
  const WriteTarget whole{.path = path, .create_new = false, .beneath = {}};
  Result<std::unique_ptr<TempFile>> file = TempFile::create(whole, judge);
  if (!file) return std::move(file).take_error();
  bool appended_all = true;
  Status written = write_indented_json(json, [&](std::string_view piece) {
    Status appended = (*file)->append(piece);
    // appended_all follows the latest append. An append failure is returned as it stands; a
    // failure from the indenter has the path prefixed.
    appended_all = appended.ok();
    return appended;
  });
  if (!written) return appended_all ? fail("Failed to write " + path + ": " + written.error()) : written;
  // Only commit puts the temporary file in the destination's place.
  return (*file)->commit();
}

Result<Json> fs_operation(std::string_view operation, const Json& args, OpenFiles& files) {
  // For callers that run no scope check: every path is admitted.
  return fs_operation(operation, args, files, admit_every_path());
}

Result<Json> fs_operation(std::string_view operation, const Json& args, OpenFiles& files, const PathJudge& judge) {
  // Operations on an open rid come first, since they take no path.
  if (operation == "open") return open_file(args, files, judge);
  if (operation == "write") return write_open_file(args, files);
  if (operation == "read_text_file_lines_next") return next_line(args, files);
  if (operation == "write_file") {
    return fail("Failed to write: write_file takes its bytes as the body of a bridge request");
  }
  if (is_kept_write(operation, args)) {
    return fail("Failed to write: a kept answer is written by the bridge that keeps it");
  }
  const bool reads = operation == "read_file" || operation == "read_text_file";
  // This is the same test admit_plugin_call uses to skip its path check, so a rid without a path
  // only ever continues a chunked read and never opens a path.
  if (reads && args.is_object() && args.contains("rid") && !args.contains("path")) {
    return continue_chunked_read(args, files);
  }
  // Every remaining operation needs a path, and a missing one fails before any judging.
  Result<std::string> path = text_arg(args, "path");
  if (!path) return std::move(path).take_error();
  if (operation == "exists") {
    // exists answers from judge_path, so the path is judged even though nothing is opened.
    Result<JudgedPath> judged = judge_path(*path, judge, "check");
    if (!judged) return std::move(judged).take_error();
    return Json(judged->exists);
  }
  if (operation == "mkdir") return make_folder(*path, args, judge);
  if (operation == "read_dir") return read_dir(*path, judge);
  // A chunked read takes precedence over the plain one; "sealed" has effect only together with
  // "chunked".
  if (reads && flag(args, "chunked")) {
    return start_chunked_read(*path, judge, files, flag(args, "sealed"), operation == "read_text_file");
  }
  if (reads) {
    Result<std::string> content = read_whole(*path, judge);
    if (!content) return std::move(content).take_error();
    // read_text_file answers a string made valid UTF-8, and read_file answers base64 bytes.
    if (operation == "read_text_file") return Json(valid_utf8(std::move(*content)));
    return Json(base64(*content));
  }
  if (operation == "read_text_file_lines") {
    Result<JudgedFile> file = open_judged_for_reading(*path, judge, "open");
    if (!file) return std::move(file).take_error();
    auto entry = std::make_shared<OpenFiles::Entry>();
    entry->fd = std::move(file->fd);
    entry->path = *path;
    entry->kind = OpenFiles::Entry::Kind::Lines;
    // Opening answers only the rid; lines are read one per call by read_text_file_lines_next.
    return Json(files.add(std::move(entry)));
  }
  if (operation == "write_text_file") {
    Result<std::string> contents = text_arg(args, "contents");
    if (!contents) return std::move(contents).take_error();
    // Appending adds to the file in place; a whole write replaces it only once complete.
    if (flag(args, "append")) {
      Status status = append_to_file(*path, *contents, judge);
      if (!status) return std::move(status).take_error();
      return Json(nullptr);
    }
    // The destination's folder is judged where it really is, and written through its handle.
    const WriteTarget whole{.path = *path, .create_new = false, .beneath = {}};
    Status status = write_whole_file(whole, *contents, judge);
    if (!status) return std::move(status).take_error();
    return Json(nullptr);
  }
  // Any other operation name is refused, whatever the capability allowed.
  return fail("fs." + std::string(operation) + " is not available");
}

}  // namespace corvanta
