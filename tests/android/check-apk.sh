#!/usr/bin/env bash
# Checks the Android package as a phone's installer and a reviewer would: its signature, what it
# asks for (package, landscape, launcher activity, OpenGL ES 3.0, no network), that its code is
# only the app's own, and that it carries this very browser build.
# Usage: check-apk.sh APK_BUILD WEB_BUILD
# Skips (77) only when the package could not be built for want of a tool (APK_BUILD/SKIPPED).
set -uo pipefail
apk_build="$1"
web_build="$2"
apk="$apk_build/quorvale.apk"

if [ -f "$apk_build/SKIPPED" ]; then
  echo "SKIPPED: the package was not built: $(cat "$apk_build/SKIPPED")"
  exit 77
fi
for tool in apksigner aapt dexdump zipalign unzip; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIPPED: no $tool (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
if [ ! -f "$apk" ]; then
  echo "the package is missing: $apk (make apk builds it; make test does too)" >&2
  exit 1
fi

failures=0
# expect WHAT REGEX TEXT: TEXT has a line matching REGEX.
expect() {
  if grep -Eq -- "$2" <<< "$3"; then
    echo "ok - $1"
  else
    echo "not ok - $1: no line matches /$2/ in:"
    sed 's/^/    /' <<< "$3" | head -n 40
    failures=$((failures + 1))
  fi
}
refuse() {
  if grep -Eq -- "$2" <<< "$3"; then
    echo "not ok - $1:"
    grep -E -- "$2" <<< "$3" | sed 's/^/    /' | head -n 20
    failures=$((failures + 1))
  else
    echo "ok - $1"
  fi
}

verify="$(apksigner verify --verbose "$apk" 2>&1)"
expect "apksigner accepts the signature" '^Verifies$' "$verify"
expect "signed with the v2 scheme (Android 7 and later check it)" 'v2 scheme.*: true' "$verify"
expect "zip entries are aligned for mapping" '^Verification succes+ful' \
       "$(zipalign -c -v -p 4 "$apk" 2>&1 | tail -n 1)"

badging="$(aapt dump badging "$apk" 2>&1)"
project="$(dirname "$0")/../../CMakeLists.txt"
version="$(sed -n 's/^project(quorvale VERSION \([0-9.]*\).*/\1/p' "$project")"
expect "package com.quorvale.game, named with the project's version" \
       "^package: name='com.quorvale.game' versionCode='[0-9]+' versionName='$version'" "$badging"
expect "runs from Android 5.0 (API 21)" "^sdkVersion:'21'" "$badging"
expect "the launcher starts the player activity" \
       "^launchable-activity: name='com.quorvale.engine.PlayerActivity'" "$badging"
expect "asks for OpenGL ES 3.0" "uses-gl-es: '0x30000'" "$badging"
expect "asks for a landscape screen" "uses-feature: name='android.hardware.screen.landscape'" \
       "$badging"
expect "may vibrate" "uses-permission: name='android.permission.VIBRATE'" "$badging"
refuse "asks for no network (every file is in the package)" "android.permission.INTERNET" \
       "$badging"

manifest="$(aapt dump xmltree "$apk" AndroidManifest.xml 2>&1)"
# sensorLandscape is 6: either landscape, by the sensor, never portrait.
expect "the activity turns only between the two landscapes" \
       'android:screenOrientation\(0x0101001e\)=\(type 0x10\)0x6$' "$manifest"

dex="$apk_build/check-classes.dex"
classes="$(unzip -p "$apk" classes.dex > "$dex" &&
           dexdump "$dex" 2>/dev/null | sed -n "s/^ *Class descriptor *: *'\(.*\)'/\1/p")"
rm -f "$dex"
expect "the dex holds the player activity" '^Lcom/quorvale/engine/PlayerActivity;$' "$classes"
refuse "the dex holds only the app's own classes" \
       '^L([^c]|c[^o]|co[^m]|com[^/]|com/[^q]|com/q[^u])' "$classes"

listing="$(unzip -Z1 "$apk")"
for f in index.html index.js index.wasm index.data; do
  expect "assets/$f is in the package" "^assets/$f$" "$listing"
  if [ -f "$web_build/$f" ]; then
    if cmp -s <(unzip -p "$apk" "assets/$f") "$web_build/$f"; then
      echo "ok - assets/$f is the browser build's own"
    else
      echo "not ok - assets/$f differs from $web_build/$f (run make apk after make web)"
      failures=$((failures + 1))
    fi
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed on $apk"
  exit 1
fi
echo "all checks passed on $apk ($(du -k "$apk" | cut -f1) KiB)"
