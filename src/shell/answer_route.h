#pragma once
// The way large command answers reach the page: the answer is held natively and the page
// streams it from the app's scheme as bytes, so that tens of megabytes never travel as one
// string through the message bridge. Main thread only. Small answers never come here.

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>

#include "shell/page_reply.h"

namespace corvanta::shell {

inline constexpr const char* kAnswerEndpoint = "/__bridge/answer";

// Resolves the call with the text; a large one is handed over in shared memory when the
// view's page can take it so (shared_answers.h), else held in the stash for the page to fetch.
void resolve_command_answer(WebKitWebView* view, const PageReplyPtr& reply, std::string text);

// Keeps the answer natively, whatever its size, and resolves the call with {kept, size}:
// the page never reads it, and names it later for a native write (a file export).
void keep_command_answer(const PageReplyPtr& reply, std::string text);
// The kept answer, taken; none once written, released or gone stale (see AnswerStash).
std::shared_ptr<std::string> take_kept_answer(std::string_view token);

// Serves GET kAnswerEndpoint?id=TOKEN: the held answer once, as application/json.
void serve_command_answer(WebKitURISchemeRequest* request, GUri* uri);

}  // namespace corvanta::shell
