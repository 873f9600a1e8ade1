#!/usr/bin/env bash
# Runs the package's browser test: the activity's request routing (android/src, compiled here
# for the desktop JVM) serves the APK's own assets to headless Chromium at a phone's size, with a
# stand-in for the activity's JavaScript interface. Skips (77) only when the package could not be
# built for want of a tool, or Chromium or a JDK is missing.
# Usage: run-apk-browser-test.sh APK_BUILD
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
apk_build="$1"
chromium="${QV_CHROMIUM:-/usr/bin/chromium}"

if [ -f "$apk_build/SKIPPED" ]; then
  echo "SKIPPED: the package was not built: $(cat "$apk_build/SKIPPED")"
  exit 77
fi
if [ ! -x "$chromium" ]; then
  echo "SKIPPED: no Chromium at $chromium (scripts/install-deps.sh installs Debian's chromium)"
  exit 77
fi
if ! command -v javac > /dev/null; then
  echo "SKIPPED: no javac (scripts/install-deps.sh installs openjdk-17-jdk-headless)"
  exit 77
fi
if [ ! -f "$apk_build/quorvale.apk" ]; then
  echo "the package is missing: $apk_build/quorvale.apk (make apk builds it, make test too)" >&2
  exit 1
fi
classes="$apk_build/host-router"
rm -rf "$classes"
mkdir -p "$classes"
# Only the plain-Java routing: the activity itself needs Android.
javac -Werror -d "$classes" "$here/HostRouter.java" \
      "$here/../../android/src/com/quorvale/engine/AssetRouter.java" \
      "$here/../../android/src/com/quorvale/engine/PageScripts.java"
QV_PLAYWRIGHT="$(bash "$here/../web/driver.sh")"
export QV_PLAYWRIGHT
export QV_CHROMIUM="$chromium"
export QV_APK="$apk_build/quorvale.apk"
export QV_HOST_ROUTER="$classes"
export QV_APK_BUILD="$apk_build"
exec node --test --test-reporter=tap "$here/apk.test.mjs"
