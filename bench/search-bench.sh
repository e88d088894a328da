#!/usr/bin/env bash
# The search language's benchmarks (Vitest's bench mode, with the page's configuration).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" && web/node_modules/.bin/vitest bench --run --config web/vite.config.ts --root "$root" --dir bench "$@"
