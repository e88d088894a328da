#!/usr/bin/env bash
# Runs the end-to-end tests headless: the built application on a virtual desktop, driven
# through WebKitWebDriver. Exits non-zero on failure. Arguments name test files to run
# (relative to e2e/, e.g. tests/updater.test.js); none runs them all.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# A small GTK program that the drag-and-drop test drags files from.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -o "$work/drag-source" "$repo/e2e/support/drag_source.cpp" $(pkg-config --cflags --libs gtk+-3.0)
export CORVANTA_DRAG_SOURCE="$work/drag-source"

# The updater's test build: the same program with its updater pointed at a loopback HTTPS
# server, trusting that server's certificate and this machine's own signing key. Only the
# updater's settings differ from the shipped build, so a rebuild recompiles one file.
variant="$repo/build-updater-test"
fixtures="$variant/fixtures"
mkdir -p "$fixtures"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1 -keyout "$fixtures/server.key" -out "$fixtures/server.pem" 2>/dev/null
[ -f "$fixtures/release.key" ] || minisign -G -W -p "$fixtures/release.pub" -s "$fixtures/release.key" >/dev/null
cmake -S "$repo" -B "$variant" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_TESTS=OFF \
  -DCORVANTA_UPDATER_TEST_ENDPOINT="https://127.0.0.1:47443/storage/v1/object/public/corvanta_release/latest.json" \
  -DCORVANTA_UPDATER_TEST_CA="$fixtures/server.pem" -DCORVANTA_UPDATER_PUBKEY="$(base64 -w0 "$fixtures/release.pub")" \
  >/dev/null
cmake --build "$variant" -j"$(nproc)" --target corvanta >/dev/null
export CORVANTA_UPDATER_APP="$variant/src/shell/corvanta" CORVANTA_UPDATER_FIXTURES="$fixtures" CORVANTA_UPDATER_PORT=47443

# Installed once here: sessions started side by side must not each install into one folder.
bash "$repo/scripts/e2e-modules.sh"
cd "$repo/e2e"
if [[ $# -gt 0 ]]; then files=("$@"); else files=(tests/*.test.js); fi

# The files run in a few desktop sessions side by side, each on its own virtual display
# (real input goes to one display's focused window, so a session runs its files one at a
# time). The updater's release server has a fixed port; its tests are all in one file.
shards=${CORVANTA_E2E_SHARDS:-$(( $(nproc) >= 6 ? 3 : 1 ))}
(( shards > ${#files[@]} )) && shards=${#files[@]}
declare -a shard_files shard_bytes
for ((k = 0; k < shards; k++)); do shard_files[k]=""; shard_bytes[k]=0; done
# Largest files first, each to the lightest session so far (a file's size stands in for its time).
while read -r bytes file; do
  lightest=0
  for ((k = 1; k < shards; k++)); do (( shard_bytes[k] < shard_bytes[lightest] )) && lightest=$k; done
  shard_files[lightest]+=" $file"
  shard_bytes[lightest]=$(( shard_bytes[lightest] + bytes ))
done < <(wc -c "${files[@]}" | grep -v ' total$' | sort -rn)

pids=()
for ((k = 0; k < shards; k++)); do
  # shellcheck disable=SC2086
  CORVANTA_XVFB_SERVER_NUM=$(( 99 + 20 * k )) bash "$repo/scripts/desktop-session.sh" \
    node --test --test-concurrency=1 ${shard_files[k]} >"$work/shard-$k.log" 2>&1 &
  pids+=($!)
  sleep 2
done
failed=0
for ((k = 0; k < shards; k++)); do
  wait "${pids[k]}" || failed=1
  echo "== end-to-end session $((k + 1)) of $shards:${shard_files[k]}"
  cat "$work/shard-$k.log"
done
exit $failed
