#include "lib/page_access/plugin_fs.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "lib/page_access/safe_create.h"

namespace corvanta {

struct OpenFiles::Entry {
  int fd = -1;
  std::string path;
  bool lines = false;        // opened by read_text_file_lines
  std::string pending;       // bytes read past the last returned line
  bool at_end = false;
  ~Entry() {
    if (fd >= 0) ::close(fd);
  }
};

OpenFiles::OpenFiles() = default;
OpenFiles::~OpenFiles() = default;

int64_t OpenFiles::add(std::unique_ptr<Entry> entry) {
  const int64_t id = next_id_++;
  entries_.emplace(id, std::move(entry));
  return id;
}

OpenFiles::Entry* OpenFiles::find(int64_t id) {
  const auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second.get();
}

bool OpenFiles::close(int64_t id) { return entries_.erase(id) > 0; }

namespace {

using Json = nlohmann::json;

Error failed(const std::string& what, const std::string& path, int error_number) {
  return fail("Failed to " + what + " " + path + ": " + std::strerror(error_number));
}

Result<std::string> text_arg(const Json& args, const char* key) {
  if (!args.is_object() || !args.contains(key) || !args[key].is_string()) {
    return fail(std::string("missing required key ") + key);
  }
  return args[key].get<std::string>();
}

bool flag(const Json& args, const char* key, bool fallback = false) {
  if (!args.is_object() || !args.contains(key) || !args[key].is_boolean()) return fallback;
  return args[key].get<bool>();
}

Result<int64_t> rid_arg(const Json& args) {
  if (!args.is_object() || !args.contains("rid") || !args["rid"].is_number_integer()) {
    return fail("missing required key rid");
  }
  return args["rid"].get<int64_t>();
}

std::string valid_utf8(std::string text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out(fixed);
  g_free(fixed);
  return out;
}

Result<std::string> read_whole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed("read", path, errno);
  std::string content;
  char buffer[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error_number = errno;
      ::close(fd);
      return failed("read", path, error_number);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

Status write_all(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed("write", path, errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

Status append_to_file(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_CREAT | O_APPEND | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return failed("write", path, errno);
  Status status = append_whole(fd, bytes, path);
  if (::close(fd) != 0 && status.ok()) return failed("write", path, errno);
  return status;
}

// Plain, recursive, or strictly below a folder without passing a link ("beneath"); an
// exclusive one fails when anything is at the path, so the page can try another name.
Result<Json> make_folder(const std::string& path, const Json& args) {
  const bool recursive = flag(args, "recursive");
  const auto refused = [&](const std::string& reason) {
    return fail("Failed to create the folder " + path + ": " + reason);
  };
  if (flag(args, "exclusive") && recursive) return refused("an exclusive folder is made alone, not with its parents");
  if (args.contains("beneath")) {
    if (!args["beneath"].is_string()) return refused("beneath must name a folder");
    Status made = make_folder_beneath(args["beneath"].get<std::string>(), path, recursive);
    if (!made) return refused(made.error());
    return Json(nullptr);
  }
  std::error_code ec;
  if (recursive) {
    std::filesystem::create_directories(path, ec);
    if (!ec && !std::filesystem::is_directory(path, ec)) return failed("create the folder", path, EEXIST);
  } else if (::mkdir(path.c_str(), 0755) != 0) {
    // mkdir(2) already fails on anything at the path, a dangling link included.
    return failed("create the folder", path, errno);
  }
  if (ec) return refused(ec.message());
  return Json(nullptr);
}

Result<Json> read_dir(const std::string& path) {
  std::error_code ec;
  std::filesystem::directory_iterator it(path, ec);
  if (ec) return fail("Failed to read the folder " + path + ": " + ec.message());
  std::vector<Json> entries;
  for (const auto& entry : it) {
    const auto status = entry.symlink_status(ec);
    entries.push_back(Json{{"name", entry.path().filename().string()},
                           {"isDirectory", std::filesystem::is_directory(status)},
                           {"isFile", std::filesystem::is_regular_file(status)},
                           {"isSymlink", std::filesystem::is_symlink(status)}});
  }
  std::sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) { return a["name"] < b["name"]; });
  return Json(entries);
}

Result<Json> open_file(const Json& args, OpenFiles& files) {
  Result<std::string> path = text_arg(args, "path");
  if (!path) return std::move(path).take_error();
  const bool append = flag(args, "append");
  const bool write = flag(args, "write") || append;
  const bool read = flag(args, "read", !write);
  int flags = O_CLOEXEC;
  flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  if (append) flags |= O_APPEND;
  if (flag(args, "truncate")) flags |= O_TRUNC;
  if (flag(args, "create") || flag(args, "createNew")) flags |= O_CREAT;
  if (flag(args, "createNew")) flags |= O_EXCL;
  const int fd = ::open(path->c_str(), flags, 0644);
  if (fd < 0) return failed("open", *path, errno);
  auto entry = std::make_unique<OpenFiles::Entry>();
  entry->fd = fd;
  entry->path = *path;
  return Json(files.add(std::move(entry)));
}

Result<Json> write_open_file(const Json& args, OpenFiles& files) {
  Result<int64_t> rid = rid_arg(args);
  if (!rid) return std::move(rid).take_error();
  OpenFiles::Entry* entry = files.find(*rid);
  if (!entry || entry->lines) return fail("Failed to write: no open file with id " + std::to_string(*rid));
  Result<std::string> data = text_arg(args, "data");
  if (!data) return std::move(data).take_error();
  gsize length = 0;
  guchar* decoded = g_base64_decode(data->c_str(), &length);
  const std::string bytes(reinterpret_cast<const char*>(decoded), length);
  g_free(decoded);
  Status status = write_all(entry->fd, bytes, entry->path);
  if (!status) return std::move(status).take_error();
  return Json(bytes.size());
}

Result<Json> next_line(const Json& args, OpenFiles& files) {
  Result<int64_t> rid = rid_arg(args);
  if (!rid) return std::move(rid).take_error();
  OpenFiles::Entry* entry = files.find(*rid);
  if (!entry || !entry->lines) return fail("Failed to read a line: no open file with id " + std::to_string(*rid));
  while (true) {
    const size_t newline = entry->pending.find('\n');
    if (newline != std::string::npos) {
      std::string line = entry->pending.substr(0, newline);
      entry->pending.erase(0, newline + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return Json(valid_utf8(std::move(line)));
    }
    if (entry->at_end) {
      if (entry->pending.empty()) {
        files.close(*rid);  // the reader is done: null says so and frees the file
        return Json(nullptr);
      }
      return Json(valid_utf8(std::exchange(entry->pending, {})));
    }
    char buffer[64 * 1024];
    const ssize_t n = ::read(entry->fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed("read", entry->path, errno);
    }
    if (n == 0) entry->at_end = true;
    entry->pending.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

Result<Json> fs_operation(std::string_view operation, const Json& args, OpenFiles& files) {
  if (operation == "open") return open_file(args, files);
  if (operation == "write") return write_open_file(args, files);
  if (operation == "read_text_file_lines_next") return next_line(args, files);
  if (operation == "write_file") {
    return fail("Failed to write: write_file takes its bytes as the body of a bridge request");
  }
  Result<std::string> path = text_arg(args, "path");
  if (!path) return std::move(path).take_error();
  if (operation == "exists") {
    struct stat info;
    return Json(::lstat(path->c_str(), &info) == 0);
  }
  if (operation == "mkdir") return make_folder(*path, args);
  if (operation == "read_dir") return read_dir(*path);
  if (operation == "read_file" || operation == "read_text_file") {
    Result<std::string> content = read_whole(*path);
    if (!content) return std::move(content).take_error();
    if (operation == "read_text_file") return Json(valid_utf8(std::move(*content)));
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(content->data()), content->size());
    Json out = std::string(encoded);
    g_free(encoded);
    return out;
  }
  if (operation == "read_text_file_lines") {
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed("open", *path, errno);
    auto entry = std::make_unique<OpenFiles::Entry>();
    entry->fd = fd;
    entry->path = *path;
    entry->lines = true;
    return Json(files.add(std::move(entry)));
  }
  if (operation == "write_text_file") {
    Result<std::string> contents = text_arg(args, "contents");
    if (!contents) return std::move(contents).take_error();
    // Appending adds to the file in place; a whole write replaces it only once complete.
    const WriteTarget whole{.path = *path, .create_new = false, .beneath = {}};
    Status status = flag(args, "append") ? append_to_file(*path, *contents) : write_whole_file(whole, *contents);
    if (!status) return std::move(status).take_error();
    return Json(nullptr);
  }
  return fail("fs." + std::string(operation) + " is not available");
}

}  // namespace corvanta
