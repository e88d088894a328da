#include "shell/asset_scheme.h"

#include <libsoup/soup.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>
#include <zstd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "lib/page_access/plugin_fs.h"
#include "shell/answer_route.h"
#include "shell/bridge.h"
#include "shell/given_bytes.h"
#include "shell/startup_trace.h"

namespace corvanta::shell {
namespace {

// Only the app's own origin, plus data: and blob: images and inline styles.
const char* const kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
    "font-src 'self'; connect-src 'self'; object-src 'none'; frame-src 'none'; base-uri 'self'; form-action 'none'";

const char* const kBytesEndpoint = "/__bridge/write_file";

struct SchemeData {
  std::span<const EmbeddedAsset> assets;
  std::string start_page;
  Bridge* bridge;
  // Shared with the writes on worker threads, which may outlive the scheme's data.
  std::shared_ptr<PendingWrites> pending_writes = std::make_shared<PendingWrites>();
};

void respond(WebKitURISchemeRequest* request, int status, const char* reason, std::string body,
             const std::string& mime, bool is_page) {
  const gsize size = body.size();
  GBytes* bytes = g_bytes_new_take(g_memdup2(body.data(), size), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", mime.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  if (is_page) soup_message_headers_append(headers, "Content-Security-Policy", kContentSecurityPolicy);
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void not_found(WebKitURISchemeRequest* request) {
  respond(request, 404, "Not Found", "Not found", "text/plain", false);
}

// One body being written off the main thread. Only the worker touches the body until the
// write ends; the request and the body are answered and let go of back on the main thread.
struct BodyWrite {
  WebKitURISchemeRequest* request;
  GInputStream* body;  // null for an empty body, or one the page gave in shared memory
  UniqueFd given;      // the sealed file of the bytes the page gave, if it gave them
  std::shared_ptr<PendingWrites> pending;
  FileChunk chunk;
  PathJudge judge;  // where the chunk really lands must lie in the scope
  Result<uint64_t> written = uint64_t{0};
};

// The engine cannot turn a body that holds a Blob into a stream in this process: it faults
// on a missing registry inside webkit_uri_scheme_request_get_http_body. That fault is caught
// here, on this thread and for this call only, and the body is refused; any other fault
// goes on to the handler it had before.
thread_local sigjmp_buf* body_fault_return = nullptr;
struct sigaction fault_handlers_before[2];

void on_body_fault(int signal_number, siginfo_t*, void*) {
  if (body_fault_return) siglongjmp(*body_fault_return, 1);
  // Not the body's: the fault happens again under the earlier handler.
  (void)::sigaction(signal_number, &fault_handlers_before[signal_number == SIGBUS ? 1 : 0], nullptr);
}

// The request's body as a stream; null for an empty body, and `readable` false when the
// engine cannot read the body's kind.
GInputStream* read_body(WebKitURISchemeRequest* request, bool& readable) {
  struct sigaction catching {};
  catching.sa_sigaction = on_body_fault;
  catching.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&catching.sa_mask);
  (void)::sigaction(SIGSEGV, &catching, &fault_handlers_before[0]);
  (void)::sigaction(SIGBUS, &catching, &fault_handlers_before[1]);
  sigjmp_buf back;
  GInputStream* volatile body = nullptr;
  readable = true;
  if (sigsetjmp(back, 1) == 0) {
    body_fault_return = &back;
    body = webkit_uri_scheme_request_get_http_body(request);
  } else {
    readable = false;
  }
  body_fault_return = nullptr;
  (void)::sigaction(SIGSEGV, &fault_handlers_before[0], nullptr);
  (void)::sigaction(SIGBUS, &fault_handlers_before[1], nullptr);
  return body;
}

// Reads the bytes the page gave, from the start of their file: the descriptor's offset is
// the giver's, so each read names its own.
ReadChunk given_reader(int fd) {
  return [fd, offset = uint64_t{0}](char* buffer, size_t capacity) mutable -> Result<size_t> {
    ssize_t n = -1;
    do {
      n = pread(fd, buffer, capacity, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return fail(std::string("the given bytes cannot be read: ") + std::strerror(errno));
    offset += static_cast<uint64_t>(n);
    return static_cast<size_t>(n);
  };
}

// Reads the request's body; an empty body reads as its end at once.
ReadChunk body_reader(GInputStream* body) {
  return [body](char* buffer, size_t capacity) -> Result<size_t> {
    if (!body) return size_t{0};
    GError* error = nullptr;
    const gssize n = g_input_stream_read(body, buffer, capacity, nullptr, &error);
    if (n >= 0) return static_cast<size_t>(n);
    std::string message = error ? error->message : "the body cannot be read";
    g_clear_error(&error);
    return fail(message);
  };
}

void write_body_in_thread(GTask* task, gpointer, gpointer raw, GCancellable*) {
  auto* job = static_cast<BodyWrite*>(raw);
  const ReadChunk read = job->given ? given_reader(job->given.get()) : body_reader(job->body);
  job->written = write_file_stream(*job->pending, job->chunk, read, kMaxWriteFileBytes, job->judge);
  g_task_return_boolean(task, TRUE);
}

void on_body_written(GObject*, GAsyncResult* result, gpointer) {
  auto* job = static_cast<BodyWrite*>(g_task_get_task_data(G_TASK(result)));
  if (job->written) {
    // An unfinished write answers its id, which its next chunk names.
    respond(job->request, 200, "OK", *job->written == 0 ? "" : std::to_string(*job->written), "text/plain", false);
  } else {
    respond(job->request, 403, "Forbidden", job->written.error(), "text/plain", false);
  }
  if (job->body) g_object_unref(job->body);
  g_object_unref(job->request);
  delete job;
}

// A chunk refused before its bytes are read: the write it names is broken and ends, as
// after any failed chunk.
void refuse_chunk(WebKitURISchemeRequest* request, PendingWrites& pending, const FileChunk& chunk,
                  const std::string& why) {
  if (chunk.write != 0) pending.forget(chunk.write);
  respond(request, 400, "Bad Request", "Failed to write " + chunk.target.path + ": " + why, "text/plain", false);
}

void start_body_write(BodyWrite* job) {
  GTask* task = g_task_new(nullptr, nullptr, on_body_written, nullptr);
  g_task_set_task_data(task, job, nullptr);
  g_task_run_in_thread(task, write_body_in_thread);
  g_object_unref(task);
}

// A chunk whose bytes the page gave in shared memory: written once they are there.
void write_given_to_file(WebKitURISchemeRequest* request, const std::string& token,
                         std::shared_ptr<PendingWrites> pending, FileChunk chunk, PathJudge judge) {
  auto* job = new BodyWrite{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), nullptr, UniqueFd(),
                            std::move(pending), std::move(chunk), std::move(judge), uint64_t{0}};
  take_given_bytes(webkit_uri_scheme_request_get_web_view(request), token, [job](UniqueFd given) {
    if (given) {
      job->given = std::move(given);
      return start_body_write(job);
    }
    refuse_chunk(job->request, *job->pending, job->chunk, "the bytes the page gave never arrived");
    g_object_unref(job->request);
    delete job;
  });
}

// The page's exports can be as large as a file it holds. The engine hands a request's body
// over whole, so the page sends a large file as a sequence of bounded chunks; each streams
// to the write's temporary file on a worker thread, so the main thread never waits for the
// disk.
void write_body_to_file(WebKitURISchemeRequest* request, std::shared_ptr<PendingWrites> pending, FileChunk chunk,
                        PathJudge judge) {
  bool readable = true;
  GInputStream* body = read_body(request, readable);
  if (!readable) {
    return refuse_chunk(request, *pending, chunk, "the body's kind cannot be read; send raw bytes");
  }
  start_body_write(new BodyWrite{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), body, UniqueFd(),
                                 std::move(pending), std::move(chunk), std::move(judge), uint64_t{0}});
}

// A flag in the query: absent, "0" or "1".
bool read_flag(GHashTable* params, const char* key, bool& value) {
  const char* text = static_cast<const char*>(g_hash_table_lookup(params, key));
  if (!text) return true;
  if (std::strcmp(text, "1") != 0 && std::strcmp(text, "0") != 0) return false;
  value = text[0] == '1';
  return true;
}

void handle_write_file(WebKitURISchemeRequest* request, GUri* uri, SchemeData* data) {
  const auto bad_request = [request](const std::string& text) {
    respond(request, 400, "Bad Request", text, "text/plain", false);
  };
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (!method || std::strcmp(method, "POST") != 0) {
    return respond(request, 405, "Method Not Allowed", "write_file takes POST", "text/plain", false);
  }
  if (!shows_app_origin(webkit_uri_scheme_request_get_web_view(request))) {
    return respond(request, 403, "Forbidden", "refused: requests are accepted only from the app's own page",
                   "text/plain", false);
  }
  FileChunk chunk;
  std::string offset_text;
  std::string write_text;
  std::string length_text;
  std::string shared_token;
  bool has_last = false;
  if (const char* query = g_uri_get_query(uri)) {
    // GLib refuses a query whose values hold a NUL byte or are not UTF-8.
    GHashTable* params = g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr);
    if (!params) return bad_request("invalid path in the query");
    const auto text = [params](const char* key) {
      const char* value = static_cast<const char*>(g_hash_table_lookup(params, key));
      return value ? std::string(value) : std::string();
    };
    chunk.target.path = text("path");
    chunk.target.beneath = text("beneath");
    offset_text = text("offset");
    write_text = text("write");
    length_text = text("length");
    shared_token = text("shared");
    has_last = g_hash_table_contains(params, "last");
    const bool flags_read =
        read_flag(params, "last", chunk.last) && read_flag(params, "createNew", chunk.target.create_new);
    const bool beneath_empty = g_hash_table_contains(params, "beneath") && chunk.target.beneath.empty();
    g_hash_table_unref(params);
    if (!flags_read) return bad_request("invalid flag in the query: expected 0 or 1");
    if (beneath_empty) return bad_request("invalid beneath in the query");
  }
  if (chunk.target.path.empty()) return bad_request("missing required key path");
  // No offset is a whole file in one body, as offset 0; without "last" it is also the last.
  guint64 offset = 0;
  if (!offset_text.empty() && !g_ascii_string_to_unsigned(offset_text.c_str(), 10, 0, G_MAXINT64, &offset, nullptr)) {
    return bad_request("invalid offset in the query");
  }
  chunk.offset = offset;
  if (!has_last) chunk.last = offset_text.empty();
  guint64 write = 0;
  if (!write_text.empty() &&
      (!g_ascii_string_to_unsigned(write_text.c_str(), 10, 1, G_MAXUINT64, &write, nullptr))) {
    return bad_request("invalid write in the query");
  }
  chunk.write = write;
  // The length the page sent is what the body must hold: a body the engine hands over
  // empty or short is then a failure, never an empty file.
  guint64 length = 0;
  if (length_text.empty()) return bad_request("missing required key length");
  if (!g_ascii_string_to_unsigned(length_text.c_str(), 10, 0, G_MAXINT64, &length, nullptr)) {
    return bad_request("invalid length in the query");
  }
  chunk.declared_length = static_cast<int64_t>(length);
  // The scope is checked on every chunk: a later one may name any path. The names are
  // checked here; the worker judges what the write really opens.
  Result<PathJudge> judge = data->bridge->admit_write_file(chunk.target.path, chunk.target.beneath);
  if (!judge) return respond(request, 403, "Forbidden", judge.error(), "text/plain", false);
  if (!shared_token.empty()) {
    return write_given_to_file(request, shared_token, data->pending_writes, std::move(chunk), std::move(*judge));
  }
  write_body_to_file(request, data->pending_writes, std::move(chunk), std::move(*judge));
}

void handle_request(WebKitURISchemeRequest* request, gpointer raw) {
  auto* data = static_cast<SchemeData*>(raw);
  // Path and query stay encoded here, so that what they hold is judged after decoding.
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request),
                          GUriFlags(G_URI_FLAGS_ENCODED_PATH | G_URI_FLAGS_ENCODED_QUERY), nullptr);
  if (!uri || g_strcmp0(g_uri_get_host(uri), "localhost") != 0 || g_uri_get_port(uri) != -1) {
    if (uri) g_uri_unref(uri);
    return not_found(request);
  }
  // GLib answers null for a path that holds "%00" or a broken escape: such a path names no
  // asset (it must not fall back to the start page).
  char* path = g_uri_unescape_string(g_uri_get_path(uri), nullptr);
  if (!path) {
    g_uri_unref(uri);
    return not_found(request);
  }
  const std::string decoded = path;
  g_free(path);
  if (decoded == kBytesEndpoint) {
    handle_write_file(request, uri, data);
    g_uri_unref(uri);
    return;
  }
  if (decoded == kAnswerEndpoint) {
    serve_command_answer(request, uri);
    g_uri_unref(uri);
    return;
  }
  g_uri_unref(uri);
  startup_mark("asset-requested", decoded.c_str());
  std::optional<std::string> content = load_asset(data->assets, decoded, data->start_page);
  if (!content) return not_found(request);
  const std::string mime = mime_type_for(decoded == "/" ? data->start_page : decoded);
  respond(request, 200, "OK", std::move(*content), mime, mime == "text/html");
  startup_mark("asset-served", decoded.c_str());
}

}  // namespace

std::optional<std::string> load_asset(std::span<const EmbeddedAsset> assets, std::string_view path,
                                      std::string_view start_page) {
  const std::string wanted = path == "/" || path.empty() ? "/" + std::string(start_page) : std::string(path);
  for (const EmbeddedAsset& asset : assets) {
    if (asset.path != wanted) continue;
    std::string out(asset.original_size, '\0');
    const size_t size = ZSTD_decompress(out.data(), out.size(), asset.data, asset.size);
    if (ZSTD_isError(size) || size != asset.original_size) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

std::string mime_type_for(std::string_view path) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html"}, {".js", "text/javascript"},
      {".mjs", "text/javascript"}, {".css", "text/css"},
      {".json", "application/json"}, {".svg", "image/svg+xml"}, {".png", "image/png"},
      {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".gif", "image/gif"}, {".webp", "image/webp"},
      {".ico", "image/x-icon"}, {".woff", "font/woff"}, {".woff2", "font/woff2"}, {".ttf", "font/ttf"},
      {".wasm", "application/wasm"}, {".txt", "text/plain"}, {".map", "application/json"},
  };
  for (const auto& [extension, type] : kTypes) {
    const size_t n = std::strlen(extension);
    if (path.size() >= n && path.substr(path.size() - n) == extension) return type;
  }
  return "application/octet-stream";
}

void register_app_scheme(WebKitWebContext* context, std::span<const EmbeddedAsset> assets, std::string start_page,
                         Bridge* bridge) {
  auto* data = new SchemeData{assets, std::move(start_page), bridge};
  webkit_web_context_register_uri_scheme(
      context, kAppScheme, handle_request, data, +[](gpointer raw) { delete static_cast<SchemeData*>(raw); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  // Module scripts load in CORS mode, and fetch() must reach the bridge's endpoint.
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace corvanta::shell
