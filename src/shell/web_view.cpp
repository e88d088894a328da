/*
 * Builds the web context and the app's single web view, and wires their signal handlers.
 * create_web_context places storage under the user's data and cache directories, allows automation
 * only on request and loads the page extension, so it must run before any view is made.
 * create_web_view applies the security settings, adds document-start scripts and connects handlers
 * that drop new windows and any navigation outside the app origin. hand_web_view_to_automation
 * puts its arguments in one heap object that the automation handlers share and that the signal
 * connection frees.
 */
#include "shell/web_view.h"

#include <cstring>
#include <string>

#include "shell/bridge.h"
#include "shell/idle_trim.h"
#include "shell/page_scripts.h"
#include "shell/shared_answers.h"
#include "shell/software_gl.h"
#include "shell/startup_trace.h"

namespace corvanta::shell {
namespace {

// True only when the URI starts with the app origin and the very next character is '/', so a host
// that merely extends the origin text is refused; a null URI gives false.
bool is_app_uri(const char* uri) {
  const size_t n = std::strlen(kAppOrigin);
  return uri && std::strncmp(uri, kAppOrigin, n) == 0 && uri[n] == '/';
}

// Requests for a new window are ignored outright, and navigation actions are judged by their
// request URI. Returning TRUE marks the decision as handled here, while FALSE leaves other
// decision types, and navigations inside the origin, to WebKit's default handling.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!is_app_uri(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

// Returning no widget tells WebKit not to open the requested view, a second guard behind the
// new-window policy above.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// The load event value indexes the names directly, so their order must follow WebKitLoadEvent:
// started, redirected, committed, finished.
void trace_load(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  static const char* const kNames[] = {"load-started", "load-redirected", "load-committed", "load-finished"};
  startup_mark(kNames[event]);
}

void trace_mapped(GtkWidget*, gpointer) { startup_mark("view-mapped"); }

// The script goes into the top frame only, before any page script runs, and only on pages matching
// the allow-list pattern; the local reference is released once the manager has the script.
void add_document_start_script(WebKitUserContentManager* content, const char* source) {
  const char* const allow[] = {"corvanta://localhost/*", nullptr};
  WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

// State shared by the automation callbacks: the function that returns the app's one view, the
// opaque owner passed back to it, and a copy of the product info used to name the application to
// the session.
struct AutomationHandoff {
  WebViewProvider provide_view;
  void* owner;
  ProductInfo product;
};

// Runs when the driver asks for a view, and hands back the existing view rather than creating one.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer raw) {
  auto* handoff = static_cast<AutomationHandoff*>(raw);
  return handoff->provide_view(handoff->owner);
}

// Each new session is labelled with the product name and a fixed version, then bound to the same
// handoff so that its view requests reach provide_view.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer raw) {
  auto* handoff = static_cast<AutomationHandoff*>(raw);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, handoff->product.name.c_str());
  webkit_application_info_set_version(info, 0, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), handoff);
}

}  // namespace

WebKitWebContext* create_web_context(bool automation) {
  startup_mark("context-creating");
  // Both folders are built below the user's data and cache directories; the path strings are freed
  // as soon as the data manager has been given them.
  gchar* data_dir = g_build_filename(g_get_user_data_dir(), "corvanta", "webkit", nullptr);
  gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), "corvanta", "webkit", nullptr);
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir,
                                                                   "base-cache-directory", cache_dir, nullptr);
  g_free(data_dir);
  g_free(cache_dir);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  // The local reference to the data manager is dropped once the context has been built on it.
  g_object_unref(data);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_set_automation_allowed(context, automation);
  // The extension has to be set on the context before any view starts a web process, which is why
  // it is loaded here while the context is still fresh.
  load_page_extension(context);
  return context;
}

WebKitWebView* create_web_view(WebKitWebContext* context, bool automation, bool with_opener, bool with_dialogs) {
  WebKitSettings* settings = webkit_settings_new();
#ifdef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#else
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
  // Scripts cannot open windows, file URLs get no extra reach, and swipe gestures cannot go back
  // or forward, so the app's page stays the only document in the view.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // Without a GPU the page is drawn on the CPU, as when compositing is switched off: faster
  // to the first picture and in less memory than through software GL (see software_gl.h).
  if (gl_is_software_only()) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_2d_canvas_acceleration(settings, FALSE);
  }
  // The page's console lines help when the driver runs the app; a user's run keeps them.
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, automation || startup_trace_on());

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Both scripts run at document start, so their overrides are in place before the page's own code
  // can call alert or confirm or follow a link.
  if (with_dialogs) add_document_start_script(content, kDialogOverridesScript);
  if (with_opener) add_document_start_script(content, kLinkInterceptionScript);

  // The automation flag is also set on the view itself, so that the same view can be handed to an
  // automation session.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                            "user-content-manager", content, "is-controlled-by-automation",
                                            automation ? TRUE : FALSE, nullptr));
  // From here on the view holds the settings and the content manager, so the creator's references
  // are released.
  g_object_unref(settings);
  g_object_unref(content);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  trim_memory_after_first_load(view);
  // The trace handlers are connected only when tracing is on, so an ordinary run does no tracing
  // work per load event.
  if (startup_trace_on()) {
    startup_mark("view-created");
    g_signal_connect(view, "load-changed", G_CALLBACK(trace_load), nullptr);
    g_signal_connect(view, "map", G_CALLBACK(trace_mapped), nullptr);
  }
  return view;
}

void hand_web_view_to_automation(WebKitWebContext* context, WebViewProvider provide_view, void* owner,
                                 const ProductInfo& product) {
  // The handoff is allocated once and owned by the signal connection: its destroy notify deletes
  // it when the handler goes away, and every later session reuses it. The product info is copied
  // into it, so the caller's object need not outlive this call.
  auto* handoff = new AutomationHandoff{provide_view, owner, product};
  g_signal_connect_data(context, "automation-started", G_CALLBACK(on_automation_started), handoff,
                        +[](gpointer raw, GClosure*) { delete static_cast<AutomationHandoff*>(raw); },
                        GConnectFlags(0));
}

}  // namespace corvanta::shell
