#!/usr/bin/env bash
# Runs the browser test: the page in build-web/ served on 127.0.0.1, driven in headless Chromium
# as a landscape phone. Skips (exit 77) only when Chromium is missing. The test driver,
# playwright-core from npm, is kept in a cache outside the clone (driver.sh).
# Usage: run-browser-test.sh WEB_BUILD_DIR [TEST_FILE, phone.test.mjs by default]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web_build="$1"
test_file="${2:-phone.test.mjs}"
chromium="${QV_CHROMIUM:-/usr/bin/chromium}"

if [ ! -x "$chromium" ]; then
  echo "SKIPPED: no Chromium at $chromium (scripts/install-deps.sh installs Debian's chromium)"
  exit 77
fi
if [ ! -f "$web_build/index.html" ]; then
  echo "the browser build is missing: $web_build/index.html (make web builds it; make test does too)" >&2
  exit 1
fi
QV_PLAYWRIGHT="$(bash "$here/driver.sh")"
export QV_PLAYWRIGHT
export QV_CHROMIUM="$chromium"
export QV_WEB_BUILD="$web_build"
exec node --test --test-reporter=tap "$here/$test_file"
