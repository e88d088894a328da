#include "shell/asset_scheme.h"

#include <libsoup/soup.h>
#include <zstd.h>

#include <cstring>

#include "shell/bridge.h"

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

std::string read_body(WebKitURISchemeRequest* request) {
  std::string body;
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (!stream) return body;
  char buffer[64 * 1024];
  while (true) {
    const gssize n = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr);
    if (n <= 0) break;
    body.append(buffer, static_cast<size_t>(n));
  }
  g_object_unref(stream);
  return body;
}

void handle_write_file(WebKitURISchemeRequest* request, GUri* uri, Bridge* bridge) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (!method || std::strcmp(method, "POST") != 0) {
    return respond(request, 405, "Method Not Allowed", "write_file takes POST", "text/plain", false);
  }
  if (!shows_app_origin(webkit_uri_scheme_request_get_web_view(request))) {
    return respond(request, 403, "Forbidden", "refused: requests are accepted only from the app's own page",
                   "text/plain", false);
  }
  std::string path;
  if (const char* query = g_uri_get_query(uri)) {
    GHashTable* params = g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr);
    if (params) {
      if (const char* value = static_cast<const char*>(g_hash_table_lookup(params, "path"))) path = value;
      g_hash_table_unref(params);
    }
  }
  if (path.empty()) return respond(request, 400, "Bad Request", "missing required key path", "text/plain", false);
  const std::string body = read_body(request);
  Status written = bridge->write_file(path, body);
  if (!written) return respond(request, 403, "Forbidden", written.error(), "text/plain", false);
  respond(request, 200, "OK", "", "text/plain", false);
}

void handle_request(WebKitURISchemeRequest* request, gpointer raw) {
  auto* data = static_cast<SchemeData*>(raw);
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_PATH, nullptr);
  if (!uri || g_strcmp0(g_uri_get_host(uri), "localhost") != 0 || g_uri_get_port(uri) != -1) {
    if (uri) g_uri_unref(uri);
    return not_found(request);
  }
  char* path = g_uri_unescape_string(g_uri_get_path(uri), nullptr);
  const std::string decoded = path ? path : "";
  g_free(path);
  if (decoded == kBytesEndpoint) {
    handle_write_file(request, uri, data->bridge);
    g_uri_unref(uri);
    return;
  }
  g_uri_unref(uri);
  std::optional<std::string> content = load_asset(data->assets, decoded, data->start_page);
  if (!content) return not_found(request);
  const std::string mime = mime_type_for(decoded == "/" ? data->start_page : decoded);
  respond(request, 200, "OK", std::move(*content), mime, mime == "text/html");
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
