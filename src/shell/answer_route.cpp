/*
 * Delivers command answers to the page by size. Small answers resolve the reply directly. Large
 * ones go through hand_over_answer when it yields a token; otherwise they are stashed under a
 * token the page fetches from kAnswerEndpoint. serve_command_answer handles those fetches: it
 * accepts only GET from a view showing the app's origin, and it takes each stashed answer once. A
 * second stash holds kept answers, which only take_kept_answer gives out.
 */
#include "shell/answer_route.h"

#include <libsoup/soup.h>

#include <cstring>
#include <memory>

#include "lib/page_access/answer_stash.h"
#include "shell/bridge.h"
#include "shell/shared_answers.h"

namespace corvanta::shell {
namespace {

// Function-local statics create each stash on first use. This one is separate from kept(), so the
// endpoint's lookup only searches answers stashed for fetching.
AnswerStash& stash() {
  static AnswerStash answers;
  return answers;
}

AnswerStash& kept() {
  static AnswerStash answers;
  return answers;
}

// Sets the status and content type, plus headers that forbid caching and type sniffing. This
// function's own references to the stream and response are released after the request is finished.
void finish(WebKitURISchemeRequest* request, int status, const char* reason, GBytes* bytes, const char* mime) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response, mime);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", mime);
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void refuse(WebKitURISchemeRequest* request, int status, const char* reason, const char* text) {
  GBytes* bytes = g_bytes_new(text, std::strlen(text));
  finish(request, status, reason, bytes, "text/plain");
  g_bytes_unref(bytes);
}

}  // namespace

void resolve_command_answer(WebKitWebView* view, const PageReplyPtr& reply, std::string text) {
  // Below kLargeAnswerBytes the text goes inline in the reply.
  if (text.size() < kLargeAnswerBytes) return reply->resolve(text);
  if (auto token = hand_over_answer(view, text)) return reply->resolve_shared(*token);
  const std::string token = stash().put(std::move(text));
  reply->resolve_fetch(std::string(kAnswerEndpoint) + "?id=" + token);
}

void keep_command_answer(const PageReplyPtr& reply, std::string text) {
  const size_t size = text.size();
  const std::string token = kept().put(std::move(text));
  // The reply carries only the token and the byte count as JSON; the text stays in kept() until
  // take_kept_answer claims it.
  reply->resolve("{\"kept\":\"" + token + "\",\"size\":" + std::to_string(size) + "}");
}

std::shared_ptr<std::string> take_kept_answer(std::string_view token) { return kept().take(token); }

void serve_command_answer(WebKitURISchemeRequest* request, GUri* uri) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // A null method passes; any method other than GET is refused with 405.
  if (method && std::strcmp(method, "GET") != 0) {
    return refuse(request, 405, "Method Not Allowed", "answers are fetched with GET");
  }
  if (!shows_app_origin(webkit_uri_scheme_request_get_web_view(request))) {
    return refuse(request, 403, "Forbidden", "refused: requests are accepted only from the app's own page");
  }
  // A missing query or id parameter leaves the token empty, and the lookup below still runs with
  // it.
  std::string token;
  if (const char* query = g_uri_get_query(uri)) {
    if (GHashTable* params = g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr)) {
      if (const auto* id = static_cast<const char*>(g_hash_table_lookup(params, "id"))) token = id;
      g_hash_table_unref(params);
    }
  }
  // take claims the answer, so a repeated fetch of the same id gets the 404 below.
  std::shared_ptr<std::string> text = stash().take(token);
  if (!text) return refuse(request, 404, "Not Found", "no such answer: it was claimed already or has expired");
  // The bytes keep the text alive until the engine has read the last of them: no copy.
  auto* owner = new std::shared_ptr<std::string>(std::move(text));
  GBytes* bytes = g_bytes_new_with_free_func(
      (*owner)->data(), (*owner)->size(), +[](gpointer raw) { delete static_cast<std::shared_ptr<std::string>*>(raw); },
      owner);
  finish(request, 200, "OK", bytes, "application/json");
  g_bytes_unref(bytes);
}

}  // namespace corvanta::shell
