#!/usr/bin/env bash
# Builds everything and runs every test: native (CTest), fuzzing for a fixed time, page
# (Vitest), end to end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${CORVANTA_BUILD_DIR:-$root/build}

bash "$root/scripts/build.sh"

echo "== native tests"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"

echo "== fuzzing"
bash "$root/scripts/fuzz.sh"

echo "== page tests"
(cd "$root/web" && npx tsc --noEmit && npx vitest run)

if [ -x "$root/scripts/e2e.sh" ]; then
  echo "== end-to-end tests"
  bash "$root/scripts/e2e.sh"
fi
