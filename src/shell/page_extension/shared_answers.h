#pragma once
// What the app process and its page's extension (loaded into the web process) say to each
// other about answers handed over in shared memory. Both sides include this file only.

namespace corvanta::shell {

// The app hands an answer over: parameters "(st)" (its token, its size in bytes) and one
// file descriptor of a sealed memory file holding exactly those bytes.
inline constexpr const char* kSharedAnswerMessage = "corvanta-shared-answer";
// The page gives the app bytes for a write: parameters "(st)" (their token, their size in
// bytes) and one file descriptor of a sealed memory file holding exactly those bytes.
inline constexpr const char* kGivenBytesMessage = "corvanta-given-bytes";
// The extension tells the app that it runs in a new page: answers may come this way.
inline constexpr const char* kExtensionReadyMessage = "corvanta-page-extension-ready";
// The global the extension gives the app's own page: take(token) answers the text,
// takeBytes(token) the bytes in an ArrayBuffer and takeParsed(token) [the parsed JSON],
// once, or null when no such answer arrived; give(bytes) hands the bytes of a Uint8Array
// to the app and answers the token the page's write names them by.
inline constexpr const char* kSharedAnswersGlobal = "__corvantaShared";

}  // namespace corvanta::shell
