/*
 * Downloads one HTTPS resource into memory with a size cap, cancellation and progress reporting.
 * fetch_https admits each address, then calls fetch_once with curl's own redirect handling off.
 * When the answer is a 3xx with a Location, fetch_https admits and fetches that address in turn.
 * The Transfer record ties the per-request settings, progress callback and handle to the body
 * callback, which enforces the byte limit. Curl's result codes are mapped to messages that name
 * what went wrong.
 */
#include "lib/updater/download.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace corvanta::updater {
namespace {

constexpr int kMaxRedirects = 5;

// Shared between fetch_once and on_body through the write callback's data pointer. too_large
// records that the body callback stopped the transfer, so that this is reported as an oversize
// body rather than a write error.
struct Transfer {
  const FetchSettings* settings = nullptr;
  const FetchProgress* progress = nullptr;
  CURL* curl = nullptr;
  std::string body;
  bool too_large = false;
};

std::optional<uint64_t> announced_size(CURL* curl) {
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(length);
}

size_t on_body(char* data, size_t size, size_t count, void* raw) {
  auto* transfer = static_cast<Transfer*>(raw);
  const size_t bytes = size * count;
  // The limit counts the bytes already kept plus this chunk. Returning fewer bytes than given
  // makes curl abort the transfer with a write error.
  if (transfer->body.size() + bytes > transfer->settings->max_bytes) {
    transfer->too_large = true;
    return 0;  // ends the transfer
  }
  transfer->body.append(data, bytes);
  long status = 0;
  curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
  // Progress is reported only for 2xx answers, so the bodies of redirects and error pages never
  // show as download progress. The total is empty when the server announced no length.
  if (*transfer->progress && status / 100 == 2) {
    (*transfer->progress)(transfer->body.size(), announced_size(transfer->curl));
  }
  return bytes;
}

// A nonzero answer makes curl abort with CURLE_ABORTED_BY_CALLBACK, which fetch_once reports as a
// stopped update.
int on_transfer_info(void* raw, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* settings = static_cast<const FetchSettings*>(raw);
  return settings->cancelled && settings->cancelled->load() ? 1 : 0;
}

// Refuses every address that is not HTTPS, with the reason a person can act on.
Status admit_address(const std::string& url) {
  // Both parse and scheme lookup must succeed for the address to count as readable. A plain-HTTP
  // address gets its own message.
  CURLU* parsed = curl_url();
  char* scheme = nullptr;
  const bool readable = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
  const std::string name = scheme ? scheme : "";
  curl_free(scheme);
  curl_url_cleanup(parsed);
  if (!readable) return fail("the address is not valid: " + url);
  if (name == "http") return fail("plain HTTP is refused: " + url);
  if (name != "https") return fail("only HTTPS addresses are allowed: " + url);
  return {};
}

std::string host_of(const std::string& url) {
  CURLU* parsed = curl_url();
  char* host = nullptr;
  std::string name;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    name = host;
  }
  curl_free(host);
  curl_url_cleanup(parsed);
  return name;
}

// Whole mebibytes read as such: 2097152 gives "2 MiB", 1000 gives "1000 bytes".
std::string size_text(uint64_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  return std::to_string(bytes) + " bytes";
}

Result<FetchAnswer> fetch_once(const std::string& url, const FetchSettings& settings, const FetchProgress& progress,
                               std::string& redirect) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return fail("the download cannot start");
  Transfer transfer{&settings, &progress, curl.get(), {}, false};
  char error_text[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Redirects are followed here, one checked hop at a time.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings.ca_file.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, settings.connect_timeout_s);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, settings.total_timeout_s);
  // Lets curl refuse early from an announced length. on_body still enforces the limit for bodies
  // without one.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.max_bytes));
  // Keeps curl from using signals for timeouts, which matters when it runs off the main thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Corvanta updater");
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  // Progress must be on for curl to call the transfer-info callback that checks for cancellation.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_transfer_info);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &settings);

  const CURLcode code = curl_easy_perform(c);
  const std::string detail = error_text[0] ? error_text : curl_easy_strerror(code);
  // Checked before the switch, since a body stopped by on_body comes back as a write error, not as
  // a size error.
  if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    return fail(settings.what + " is larger than " + size_text(settings.max_bytes));
  }
  switch (code) {
    case CURLE_OK:
      break;
    case CURLE_ABORTED_BY_CALLBACK:
      return fail("the update was stopped");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return fail("the release server's certificate cannot be trusted: " + detail);
    case CURLE_OPERATION_TIMEDOUT:
      return fail("the release server did not answer in time: " + detail);
    case CURLE_UNSUPPORTED_PROTOCOL:
      return fail("only HTTPS addresses are allowed: " + url);
    default:
      return fail("cannot reach " + host_of(url) + ": " + detail);
  }
  FetchAnswer answer;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  redirect.clear();
  // A 3xx without a Location leaves `redirect` empty, so fetch_https returns that answer as it is.
  if (answer.status / 100 == 3) {
    char* location = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) redirect = location;
  }
  answer.body = std::move(transfer.body);
  return answer;
}

}  // namespace

Result<FetchAnswer> fetch_https(const std::string& url, const FetchSettings& settings, const FetchProgress& progress) {
  static std::once_flag curl_ready;
  // curl_global_init must run once per process before any handle is made, whichever thread fetches
  // first.
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::string address = url;
  // hop runs from 0 to kMaxRedirects, so at most six requests are made: the first and five
  // redirects.
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    if (Status admitted = admit_address(address); !admitted) return std::move(admitted).take_error();
    std::string redirect;
    Result<FetchAnswer> answer = fetch_once(address, settings, progress, redirect);
    if (!answer || redirect.empty()) return answer;
    address = std::move(redirect);
  }
  return fail("the release server redirected too many times");
}

}  // namespace corvanta::updater
