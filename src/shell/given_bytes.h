#pragma once
// Bytes the page's extension hands to the app in sealed memory files, for the page's large
// writes: the write's request names them by token instead of carrying them as its body,
// which the engine moves at about 100 MB/s. Each is taken once, by the view whose page
// gave it; one left unclaimed for a minute goes. Main thread only.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "lib/page_access/safe_create.h"

namespace corvanta::shell {

// Takes the sealed file of the bytes, or an empty descriptor when they never came.
using GivenBytesTaker = std::function<void(UniqueFd)>;

// Keeps the bytes a given-bytes message of the view's extension holds; false when the
// message is not one. A message whose file is not sealed or not of its size is dropped.
bool receive_given_bytes(WebKitWebView* view, WebKitUserMessage* message);

// Calls `take` with the bytes the view's page gave under `token`, at once or as soon as
// they arrive, and with an empty descriptor when they have not arrived five seconds on.
void take_given_bytes(WebKitWebView* view, const std::string& token, GivenBytesTaker take);

// Lets go of everything the view's page gave and nothing took (its web process ended).
void forget_given_bytes(WebKitWebView* view);

}  // namespace corvanta::shell
