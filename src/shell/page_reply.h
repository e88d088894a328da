#pragma once
// Answers one call from the page exactly once, on the main thread: the result's JSON text
// as a string, or the error text.

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

namespace corvanta::shell {

class PageReply {
 public:
  PageReply(WebKitScriptMessageReply* reply, JSCContext* context);
  ~PageReply();
  PageReply(const PageReply&) = delete;
  PageReply& operator=(const PageReply&) = delete;

  void resolve(const std::string& json_text);
  void reject(const std::string& error_text);
  // Resolves with {fetch: path} instead of the text: the page reads the answer from that
  // path of the app's scheme.
  void resolve_fetch(const std::string& path);
  // Resolves with {shared: token}: the page takes the answer from its extension by that token.
  void resolve_shared(const std::string& token);
  bool answered() const { return reply_ == nullptr; }

 private:
  void resolve_with_member(const char* name, const std::string& value);

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

using PageReplyPtr = std::shared_ptr<PageReply>;

}  // namespace corvanta::shell
