#!/usr/bin/env bash
# Runs the browser test: the page in build-web/ served on 127.0.0.1, driven in headless Chromium
# as a landscape phone. Skips (exit 77) only when Chromium is missing. The test driver,
# playwright-core from npm, is kept in a cache outside the clone per version.
# Usage: run-browser-test.sh WEB_BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web_build="$1"
chromium="${QV_CHROMIUM:-/usr/bin/chromium}"
driver_version=1.66.1

if [ ! -x "$chromium" ]; then
  echo "SKIPPED: no Chromium at $chromium (scripts/install-deps.sh installs Debian's chromium)"
  exit 77
fi
if [ ! -f "$web_build/index.html" ]; then
  echo "the browser build is missing: $web_build/index.html (make web builds it; make test does too)" >&2
  exit 1
fi
cache="${QV_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvale-web}/npm-playwright-core-$driver_version"
if [ ! -f "$cache/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$cache"
  npm install --silent --no-audit --no-fund --prefix "$cache" "playwright-core@$driver_version" >&2
fi
export QV_PLAYWRIGHT="$cache/node_modules/playwright-core/index.mjs"
export QV_CHROMIUM="$chromium"
export QV_WEB_BUILD="$web_build"
exec node --test --test-reporter=spec "$here/phone.test.mjs"
