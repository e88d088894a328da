#include "lib/bundle/bundle.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>

#include "db/files/clock.h"
#include "db/files/file_meta.h"
#include "db/store/nodes.h"
#include "db/store/projects.h"
#include "db/store/relationships.h"
#include "lib/json/json_writer.h"

namespace corvanta {

namespace {

constexpr int64_t kBundleVersion = 1;

// A multiple of 3, so every full chunk encodes without padding.
constexpr size_t kReadChunk = 3 * 64 * 1024;

void ensure_sodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The encoder needs no randomness, so a failed start (no entropy source) is harmless.
    [[maybe_unused]] int started = sodium_init();
  });
}

// Appends the base64 form of `bytes`; only a length that is not a multiple of 3 pads.
void append_base64(std::string& out, const unsigned char* bytes, size_t length) {
  const size_t encoded = sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_ORIGINAL);  // with the NUL
  const size_t start = out.size();
  out.resize(start + encoded);
  sodium_bin2base64(out.data() + start, encoded, bytes, length, sodium_base64_VARIANT_ORIGINAL);
  out.resize(start + encoded - 1);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Room for `extra` more bytes of text; false when that much memory cannot be had.
bool make_room(std::string& text, size_t extra) {
  if (extra > text.max_size() - text.size()) return false;
  try {
    text.reserve(text.size() + extra);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// The digits of "exportedAt", put in once the files are written.
constexpr size_t kExportTimeRoom = 24;

// Writes the file's content as a base64 JSON string. Only regular files are read: the
// open never blocks (a FIFO would wait for a writer) and the opened file's type is
// checked, so a path swapped after the examination is refused too. At most the size
// that the open file reports is read, so a pseudo-file that reports 0 but never ends
// gives empty content. Room for the content, and for the `room_after` bytes expected to
// follow it, is made before reading, so a file too large to hold is refused alone. False,
// with nothing written, when the file cannot be read or held.
bool append_file_content(JsonWriter& out, const std::string& path, size_t room_after) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return false;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return false;
  const auto size = static_cast<uint64_t>(info.st_size);
  std::string& text = out.raw();
  const uint64_t encoded = (size + 2) / 3 * 4;
  if (encoded > text.max_size() || !make_room(text, static_cast<size_t>(encoded) + 2 + room_after)) return false;

  ensure_sodium();
  out.prepare_raw_value();
  const size_t mark = text.size();
  text.push_back('"');
  std::vector<unsigned char> buffer(kReadChunk);
  size_t held = 0;      // bytes waiting to be encoded, always fewer than a chunk
  uint64_t left = size;  // a file that grew since the open is cut at the size it had
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(buffer.size() - held, left));
    ssize_t got = ::read(file.get(), buffer.data() + held, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      text.resize(mark);
      return false;
    }
    if (got == 0) break;  // shrunk since the open: what there was
    held += static_cast<size_t>(got);
    left -= static_cast<uint64_t>(got);
    if (held == buffer.size()) {
      append_base64(text, buffer.data(), held);
      held = 0;
    }
  }
  if (held > 0) append_base64(text, buffer.data(), held);
  text.push_back('"');
  out.mark_value_written();
  return true;
}

}  // namespace

Result<BundleSource> read_bundle_source(Connection& db, int64_t project_id) {
  auto project = get_project(db, project_id);
  if (!project) return std::move(project).take_error();
  if (!project->has_value()) return fail("Project not found");
  auto nodes = list_nodes(db, project_id);
  if (!nodes) return std::move(nodes).take_error();
  auto relationships = list_relationships(db, project_id);
  if (!relationships) return std::move(relationships).take_error();
  return BundleSource{std::move(**project), std::move(nodes).value(), std::move(relationships).value()};
}

namespace {

// A node's file as examined before the bundle is written (following symbolic links).
struct ExaminedFile {
  const FileNode* node;
  Result<FileStat> info;
};

// `room_after`: the bytes expected after this entry, kept free when its content is held.
void write_examined_entry(JsonWriter& out, const ExaminedFile& file, size_t room_after) {
  const FileNode& node = *file.node;
  const Result<FileStat>& info = file.info;
  bool missing = node.missing;
  bool is_dir = false;
  std::optional<int64_t> size = node.file_size;
  std::optional<int64_t> modified_at = node.modified_at;
  if (!info) {
    missing = true;
  } else {
    size = info->size;
    modified_at = info->modified_ms;
    is_dir = info->kind == EntryKind::Folder;
  }

  out.begin_object();
  out.key("nodeId"); out.value(node.id);
  out.key("path"); out.value(node.file_path);
  out.key("fileName"); out.value(node.file_name);
  out.key("isDir"); out.value(is_dir);
  out.key("size"); out.value(size);
  out.key("modifiedAt"); out.value(modified_at);
  out.key("contentBase64");
  if (!info || is_dir) {
    out.null();
  } else if (info->kind != EntryKind::File || !append_file_content(out, node.file_path, room_after)) {
    // FIFOs, sockets and devices are never opened: they have no content to carry; a file
    // too large to hold in memory is left out on its own.
    missing = true;
    out.null();
  }
  out.key("missing"); out.value(missing);
  out.end_object();
}

// A file entry's length without its content.
size_t entry_size_hint(const FileNode& node) { return 256 + node.file_path.size() + node.file_name.size(); }

// The bundle's length without the file contents.
size_t bundle_size_hint(const BundleSource& source, const std::vector<ExaminedFile>& files) {
  size_t size = 64 + kExportTimeRoom + json_size_hint(source.project) + json_size_hint(source.nodes) +
                json_size_hint(source.relationships);
  for (const ExaminedFile& file : files) size += entry_size_hint(*file.node);
  return size;
}

// The encoded length of the contents as the examination saw their sizes, saturating.
uint64_t contents_size_hint(const std::vector<ExaminedFile>& files) {
  uint64_t size = 0;
  for (const ExaminedFile& file : files) {
    if (!file.info || file.info->kind != EntryKind::File || file.info->size <= 0) continue;
    const uint64_t encoded = (static_cast<uint64_t>(file.info->size) + 2) / 3 * 4 + 2;
    size = encoded > UINT64_MAX - size ? UINT64_MAX : size + encoded;
  }
  return size;
}

// Makes the text's room once, contents included, so that it is never copied while it
// grows. When that much cannot be had (one huge file), only the text around the contents
// is reserved, and each content makes room for itself as it is read and is left out alone
// when it cannot.
void reserve_bundle(std::string& text, const BundleSource& source, const std::vector<ExaminedFile>& files) {
  const size_t around = bundle_size_hint(source, files);
  const uint64_t contents = contents_size_hint(files);
  if (contents <= text.max_size() - around && make_room(text, around + static_cast<size_t>(contents))) return;
  text.reserve(around);
}

}  // namespace

void write_file_entry(JsonWriter& out, const FileNode& node) {
  write_examined_entry(out, ExaminedFile{&node, stat_path(node.file_path, true)}, 0);
}

std::string write_project_bundle(const BundleSource& source, const BundleOptions& options) {
  std::vector<ExaminedFile> files;
  for (const FileNode& node : source.nodes) {
    if (!node.file_name.empty() && node.file_name.front() == '.') continue;
    files.push_back(ExaminedFile{&node, stat_path(node.file_path, true)});
  }

  std::string text;
  reserve_bundle(text, source, files);
  JsonWriter out(text);
  out.begin_object();
  out.key("version"); out.value(kBundleVersion);
  out.key("exportedAt");
  // The export time is taken after the files are read; its digits go in here then.
  const size_t exported_at_at = text.size();
  out.mark_value_written();
  out.key("project");
  write_bundle_project_json(out, source.project, BundleProjectBlanks{.notes = !options.include_notes});
  out.key("nodes");
  out.begin_array();
  const BundleNodeBlanks node_blanks{.notes = !options.include_notes, .tags = !options.include_tags};
  for (const FileNode& node : source.nodes) write_bundle_node_json(out, node, node_blanks);
  out.end_array();
  out.key("relationships");
  out.begin_array();
  const BundleRelationshipBlanks relationship_blanks{.type = !options.include_labels};
  for (const Relationship& relationship : source.relationships) {
    write_bundle_relationship_json(out, relationship, relationship_blanks);
  }
  out.end_array();
  out.key("files");
  out.begin_array();
  size_t entries_after = 0;
  for (const ExaminedFile& file : files) entries_after += entry_size_hint(*file.node);
  for (const ExaminedFile& file : files) {
    entries_after -= entry_size_hint(*file.node);
    write_examined_entry(out, file, entries_after + kExportTimeRoom);
  }
  out.end_array();
  out.end_object();

  std::string exported_at;
  append_json_int(exported_at, now_ms());
  text.insert(exported_at_at, exported_at);
  return text;
}

}  // namespace corvanta
