#!/usr/bin/env bash
# Installs the end-to-end tests' WebDriver client into e2e/node_modules when it is missing
# or older than the lock file. The client's optional browser downloads are not needed:
# WebKitWebDriver is Debian's.
set -euo pipefail
cd "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/e2e"
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --ignore-scripts --no-audit --no-fund
fi
