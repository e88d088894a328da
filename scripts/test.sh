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
# The page imports the command contract generated into the build tree; tsconfig.json names
# the default build folder's copy, so another build folder gets a config of its own.
contract="$build_dir/generated/page/contract.ts"
tsconfig=tsconfig.json
if [ "$build_dir" != "$root/build" ]; then
  tsconfig=$(mktemp --suffix=.json "$root/web/tsconfig.build-XXXXXX")
  trap 'rm -f "$tsconfig"' EXIT
  printf '{ "extends": "./tsconfig.json", "compilerOptions": { "paths": { "@contract": ["%s"] } } }\n' "$contract" >"$tsconfig"
fi
(cd "$root/web" && npx tsc --noEmit -p "$tsconfig" && CORVANTA_CONTRACT="$contract" npx vitest run)

if [ -x "$root/scripts/e2e.sh" ]; then
  echo "== end-to-end tests"
  bash "$root/scripts/e2e.sh"
fi
