#pragma once
// The way large command answers reach the page: the answer is held natively and the page
// streams it from the app's scheme as bytes, so that tens of megabytes never travel as one
// string through the message bridge. Main thread only. Small answers never come here.

#include <webkit2/webkit2.h>

#include <string>

#include "shell/page_reply.h"

namespace corvanta::shell {

inline constexpr const char* kAnswerEndpoint = "/__bridge/answer";

// Resolves the call with the text; a large one is handed over in shared memory when the
// view's page can take it so (shared_answers.h), else held in the stash for the page to fetch.
void resolve_command_answer(WebKitWebView* view, const PageReplyPtr& reply, std::string text);

// Serves GET kAnswerEndpoint?id=TOKEN: the held answer once, as application/json.
void serve_command_answer(WebKitURISchemeRequest* request, GUri* uri);

}  // namespace corvanta::shell
