#pragma once
// Scripts that run at the start of every document of the app's page.

namespace corvanta::shell {

// The page's alert shows a native message and returns at once; confirm answers through a
// promise from a native confirmation dialog.
extern const char* const kDialogOverridesScript;

// Links meant for a new window (target "_blank", or Ctrl / Shift held) to web, mail and
// telephone addresses open in the default application instead of the web view.
extern const char* const kLinkInterceptionScript;

}  // namespace corvanta::shell
