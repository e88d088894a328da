#!/usr/bin/env bash
# Builds the application and opens it (under a virtual display when there is none).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${CORVANTA_BUILD_DIR:-$root/build}

bash "$root/scripts/build.sh"
app="$build_dir/src/shell/corvanta"
if [ ! -x "$app" ]; then
  echo "Built the store and command layer; the desktop window is not part of this build yet."
  exit 0
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$app" "$@"
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$app" "$@"
