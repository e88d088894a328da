#include "lib/bundle.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "db/clock.h"
#include "db/file_meta.h"
#include "db/nodes.h"
#include "db/projects.h"
#include "db/relationships.h"
#include "lib/json_writer.h"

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

// Writes the file's whole content as a base64 JSON string. Only regular files are
// read: the open never blocks (a FIFO would wait for a writer) and the opened file's
// type is checked, so a path swapped after the examination is refused too. Reads go to
// the end of the file, whatever size was reported. False, with nothing written, when
// the file cannot be read.
bool append_file_content(JsonWriter& out, const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return false;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;

  ensure_sodium();
  std::string& text = out.raw();
  out.prepare_raw_value();
  const size_t mark = text.size();
  text.push_back('"');
  std::vector<unsigned char> buffer(kReadChunk);
  size_t held = 0;  // bytes waiting to be encoded, always fewer than a chunk
  for (;;) {
    ssize_t got = ::read(file.get(), buffer.data() + held, buffer.size() - held);
    if (got < 0) {
      if (errno == EINTR) continue;
      text.resize(mark);
      return false;
    }
    if (got == 0) break;
    held += static_cast<size_t>(got);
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

void write_project_info(JsonWriter& out, const Project& project, const BundleOptions& options) {
  out.begin_object();
  out.key("name"); out.value(project.name);
  out.key("description"); out.value(project.description);
  out.key("notes");
  if (options.include_notes) out.value(project.notes); else out.null();
  out.key("zoom"); out.value(project.zoom);
  out.key("pan"); write_json(out, project.pan);
  out.key("gridVisible"); out.value(project.grid_visible);
  out.key("createdAt"); out.value(project.created_at);
  out.key("updatedAt"); out.value(project.updated_at);
  out.end_object();
}

void write_export_node(JsonWriter& out, const FileNode& node, const BundleOptions& options) {
  out.begin_object();
  out.key("id"); out.value(node.id);
  out.key("displayName"); out.value(node.display_name);
  out.key("fileName"); out.value(node.file_name);
  out.key("filePath"); out.value(node.file_path);
  out.key("fileType"); out.value(node.file_type);
  out.key("fileSize"); out.value(node.file_size);
  out.key("modifiedAt"); out.value(node.modified_at);
  out.key("parentFolder"); out.value(node.parent_folder);
  out.key("generatedTag"); out.value(node.generated_tag);
  out.key("posX"); out.value(node.pos_x);
  out.key("posY"); out.value(node.pos_y);
  out.key("rotation"); out.value(node.rotation);
  out.key("createdAt"); out.value(node.created_at);
  out.key("updatedAt"); out.value(node.updated_at);
  out.key("notes");
  if (options.include_notes) out.value(node.notes); else out.null();
  out.key("tags");
  if (options.include_tags) out.value(node.tags); else out.null();
  out.key("missing"); out.value(node.missing);
  out.end_object();
}

void write_export_relationship(JsonWriter& out, const Relationship& relationship, const BundleOptions& options) {
  write_relationship_json(out, relationship, /*with_project_id=*/false,
                          options.include_labels ? std::string_view(relationship.type) : std::string_view());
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

void write_examined_entry(JsonWriter& out, const ExaminedFile& file) {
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
  } else if (info->kind != EntryKind::File || !append_file_content(out, node.file_path)) {
    // FIFOs, sockets and devices are never opened: they have no content to carry.
    missing = true;
    out.null();
  }
  out.key("missing"); out.value(missing);
  out.end_object();
}

// The bundle's length as far as it can be known before the files are read, so that
// the text is allocated once: the contents are most of it.
size_t bundle_size_hint(const BundleSource& source, const std::vector<ExaminedFile>& files) {
  size_t size = 64 + json_size_hint(source.project) + json_size_hint(source.nodes) +
                json_size_hint(source.relationships);
  for (const ExaminedFile& file : files) {
    size += 256 + file.node->file_path.size() + file.node->file_name.size();
    if (file.info && file.info->kind == EntryKind::File && file.info->size > 0) {
      size += (static_cast<size_t>(file.info->size) + 2) / 3 * 4;
    }
  }
  return size;
}

}  // namespace

void write_file_entry(JsonWriter& out, const FileNode& node) {
  write_examined_entry(out, ExaminedFile{&node, stat_path(node.file_path, true)});
}

std::string write_project_bundle(const BundleSource& source, const BundleOptions& options) {
  std::vector<ExaminedFile> files;
  for (const FileNode& node : source.nodes) {
    if (!node.file_name.empty() && node.file_name.front() == '.') continue;
    files.push_back(ExaminedFile{&node, stat_path(node.file_path, true)});
  }

  std::string text;
  text.reserve(bundle_size_hint(source, files));
  JsonWriter out(text);
  out.begin_object();
  out.key("version"); out.value(kBundleVersion);
  out.key("exportedAt");
  // The export time is taken after the files are read; its digits go in here then.
  const size_t exported_at_at = text.size();
  out.mark_value_written();
  out.key("project"); write_project_info(out, source.project, options);
  out.key("nodes");
  out.begin_array();
  for (const FileNode& node : source.nodes) write_export_node(out, node, options);
  out.end_array();
  out.key("relationships");
  out.begin_array();
  for (const Relationship& relationship : source.relationships) {
    write_export_relationship(out, relationship, options);
  }
  out.end_array();
  out.key("files");
  out.begin_array();
  for (const ExaminedFile& file : files) write_examined_entry(out, file);
  out.end_array();
  out.end_object();

  std::string exported_at;
  append_json_int(exported_at, now_ms());
  text.insert(exported_at_at, exported_at);
  return text;
}

}  // namespace corvanta
