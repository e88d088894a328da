/*
 * Wraps one pending script-message reply so the page's call is settled exactly once. Each of
 * resolve, resolve_with_member and reject returns at once when reply_ is null; otherwise it hands
 * WebKit the value or error, drops its reference and nulls reply_. The destructor rejects a call
 * that is still open, so a dropped PageReplyPtr never leaves the page's promise hanging.
 */
#include "shell/page_reply.h"

namespace corvanta::shell {

PageReply::PageReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}

PageReply::~PageReply() {
  if (reply_) reject("the call ended without an answer");
  g_object_unref(context_);
}

void PageReply::resolve(const std::string& json_text) {
  if (!reply_) return;
  JSCValue* value = jsc_value_new_string(context_, json_text.c_str());
  webkit_script_message_reply_return_value(reply_, value);
  g_object_unref(value);
  webkit_script_message_reply_unref(reply_);
  reply_ = nullptr;
}

void PageReply::resolve_fetch(const std::string& path) { resolve_with_member("fetch", path); }

void PageReply::resolve_shared(const std::string& token) { resolve_with_member("shared", token); }

void PageReply::resolve_with_member(const char* name, const std::string& text) {
  if (!reply_) return;
  // The answer is an object with one string property, e.g. resolve_fetch("/x") gives the page
  // {fetch: "/x"}.
  JSCValue* value = jsc_value_new_object(context_, nullptr, nullptr);
  JSCValue* where = jsc_value_new_string(context_, text.c_str());
  jsc_value_object_set_property(value, name, where);
  webkit_script_message_reply_return_value(reply_, value);
  g_object_unref(where);
  g_object_unref(value);
  webkit_script_message_reply_unref(reply_);
  reply_ = nullptr;
}

void PageReply::reject(const std::string& error_text) {
  if (!reply_) return;
  webkit_script_message_reply_return_error_message(reply_, error_text.c_str());
  webkit_script_message_reply_unref(reply_);
  reply_ = nullptr;
}

}  // namespace corvanta::shell
