#!/usr/bin/env bash
# Installs what is missing and builds the native side, the page and the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${CORVANTA_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh"
(cd "$root/web" && { [ -d node_modules ] && [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund; })

cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
