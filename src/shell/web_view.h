#pragma once
// The web context and the one web view of window "main", with the app's security settings.

#include <webkit2/webkit2.h>

#include "lib/app/app_config.h"

namespace corvanta::shell {

// Keeps the page's storage under the app's data folder; automation is allowed only when
// the end-to-end driver started the app.
WebKitWebContext* create_web_context(bool automation);

// No developer tools in release builds, no navigation away from the app's origin, no new
// windows. The scheme must be registered on the context before the page loads. The opener
// brings the link interception, the dialogs the page's alert and confirm.
WebKitWebView* create_web_view(WebKitWebContext* context, bool automation, bool with_opener, bool with_dialogs);

// The automation session gets the one web view the app has, from provide_view.
using WebViewProvider = WebKitWebView* (*)(void* owner);
void hand_web_view_to_automation(WebKitWebContext* context, WebViewProvider provide_view, void* owner,
                                 const ProductInfo& product);

}  // namespace corvanta::shell
