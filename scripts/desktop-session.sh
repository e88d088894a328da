#!/usr/bin/env bash
# Runs a command from e2e/ against the built application on a virtual desktop: Xvfb,
# a D-Bus session and openbox (maximizing and focus need a window manager). Installs the
# WebDriver client first when needed. Uses build/src/shell/corvanta unless CORVANTA_APP
# names another binary.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CORVANTA_APP="${CORVANTA_APP:-$repo/build/src/shell/corvanta}"
if [[ ! -x "$CORVANTA_APP" ]]; then
  echo "no application at $CORVANTA_APP: build it first" >&2
  exit 1
fi

bash "$repo/scripts/e2e-modules.sh"
cd "$repo/e2e"

# The virtual display has no GPU: in WebKit's accelerated compositing every frame goes
# through the software GL rasterizer, which under the load of sessions side by side holds
# animation frames back for seconds and blocks the page while it waits, so what the page
# has drawn reaches the screen late. CORVANTA_E2E_COMPOSITING=1 keeps it.
if [[ "${CORVANTA_E2E_COMPOSITING:-0}" != 1 ]]; then
  export WEBKIT_DISABLE_COMPOSITING_MODE=1
fi

# Sessions started side by side look for a free display from different numbers.
xvfb-run -a -n "${CORVANTA_XVFB_SERVER_NUM:-99}" -s "-screen 0 1600x1000x24" \
  dbus-run-session -- bash -c 'openbox >/dev/null 2>&1 & wm=$!; trap "kill $wm" EXIT; "$@"' desktop "$@"
