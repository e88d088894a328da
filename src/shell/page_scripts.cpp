/*
 * Holds the source of two page scripts. Each wraps its work in a function that runs at once, so
 * none of its names leak into the page, and posts JSON plugin calls to the corvanta message
 * handler.
 */
#include "shell/page_scripts.h"

namespace corvanta::shell {

// alert ignores the returned promise and only logs a failure. confirm is true only when the reply
// text parses to exactly true, so null or any other value counts as no, and a failed call rejects
// the promise.
const char* const kDialogOverridesScript = R"JS(
(() => {
  const call = (operation, args) =>
    window.webkit.messageHandlers.corvanta.postMessage(
      JSON.stringify({ kind: "plugin", plugin: "dialog", operation, args }));
  window.alert = (message) => {
    call("message", { message: String(message ?? "") }).catch((error) => console.error("[dialog]", error));
  };
  window.confirm = (message) =>
    call("confirm", { message: String(message ?? "") }).then((answer) => JSON.parse(answer) === true);
})();
)JS";

// Only a plain primary click qualifies: an event already handled, another button, or Meta or Alt
// held passes through. Same-window links and other schemes keep the browser's own navigation.
const char* const kLinkInterceptionScript = R"JS(
(() => {
  const external = /^(https?:|mailto:|tel:)/i;
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.target instanceof Element ? event.target.closest("a[href]") : null;
    if (!link) return;
    const wantsNewWindow = link.target === "_blank" || event.ctrlKey || event.shiftKey;
    if (!wantsNewWindow || !external.test(link.href)) return;
    event.preventDefault();
    window.webkit.messageHandlers.corvanta
      .postMessage(JSON.stringify({ kind: "plugin", plugin: "opener", operation: "open_url", args: { url: link.href } }))
      .catch((error) => console.error("[opener]", error));
  });
})();
)JS";

}  // namespace corvanta::shell
