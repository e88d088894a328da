#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build tree and runs each for a fixed
# time, all at once; fails when any of them finds a crash, a leak or a hang. Installs
# nothing: scripts/install-deps.sh brings clang and the sanitizer runtimes.
#   CORVANTA_FUZZ_SECONDS  time per target (default 60)
#   CORVANTA_FUZZ_DIR      build tree (default ${CORVANTA_BUILD_DIR:-build}-fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${CORVANTA_FUZZ_DIR:-${CORVANTA_BUILD_DIR:-$root/build}-fuzz}
seconds=${CORVANTA_FUZZ_SECONDS:-60}
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)  # absolute: the report names the folders in it

# The targets' scratch databases sync on every commit; in memory that costs nothing.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANTA_FUZZ=ON -DCORVANTA_TESTS=OFF -DCORVANTA_NO_SHELL=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target corvanta_fuzz_targets

mapfile -t targets <"$build_dir/fuzz_targets.txt"
if ((${#targets[@]} == 0)); then
  echo "[fuzz] no targets were configured" >&2
  exit 1
fi

# The corpus grows in the build tree; the committed seeds are only read.
pids=()
for name in "${targets[@]}"; do
  corpus="$build_dir/corpus/$name"
  artifacts="$build_dir/artifacts/$name"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [[ -d "$root/tests/fuzz/seeds/$name" ]] && seeds+=("$root/tests/fuzz/seeds/$name")
  echo "[fuzz] $name: ${seconds}s"
  "$build_dir/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=20 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" >"$build_dir/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build_dir/$name.log" | grep -o '[0-9]*$' || true)
    echo "[fuzz] $name: no crash in ${runs:-?} runs"
    grep '^\[fuzz\]' "$build_dir/$name.log" || true  # the target's own counts, if it keeps any
  else
    failed=1
    echo "[fuzz] $name FAILED; the input that failed is in $build_dir/artifacts/$name/" >&2
    tail -n 60 "$build_dir/$name.log" >&2
  fi
done
exit "$failed"
