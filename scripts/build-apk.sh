#!/usr/bin/env bash
# Builds the Android package around the browser build: the activity of android/ compiled against
# API 23 and dexed, the page's files of WEB_BUILD as the package's assets, aligned and signed.
# Usage: build-apk.sh WEB_BUILD APK_BUILD
#
# Signing: the debug key kept in the cache outside the clone (made on first use), or a release
# key through APK_KEYSTORE and APK_KEY_ALIAS, its passwords in the environment as
# APK_STORE_PASS and APK_KEY_PASS (never on a command line).
#
# With QV_APK_OPTIONAL=1 (make test), tools that cannot be had are no failure: APK_BUILD/SKIPPED
# says why, and the package's tests skip with that reason.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
web_build="$1"
out="$2"
android="$here/android"

# minSdk 21: Android 5.0, the first with WebResourceRequest and a WebView updated apart from the
# system. targetSdk 29: the newest platform Debian's tools know (android-framework-res is API 29,
# so aapt2 checks the manifest and styles against it); Android 14 refuses to install below 23,
# and later versions raise that floor.
min_sdk=21
target_sdk=29

mkdir -p "$out"
rm -f "$out/SKIPPED"
skip() {
  if [ "${QV_APK_OPTIONAL:-0}" = 1 ]; then
    echo "$*" > "$out/SKIPPED"
    echo "apk: SKIPPED: $*" >&2
    exit 0
  fi
  echo "apk: $*" >&2
  exit 1
}

for tool in javac java keytool aapt2 zipalign apksigner; do
  command -v "$tool" > /dev/null || skip "no $tool (scripts/install-deps.sh installs it)"
done
framework_res=/usr/share/android-framework-res/framework-res.apk
[ -f "$framework_res" ] || skip "no $framework_res (the android-framework-res package)"
tools="$(bash "$here/scripts/android-tools.sh" 2> "$out/android-tools.log")" ||
  skip "the dexer and android.jar cannot be had: $(tail -n 1 "$out/android-tools.log")"

for f in index.html index.js index.wasm index.data; do
  if [ ! -f "$web_build/$f" ]; then
    echo "apk: $web_build/$f is missing (make web builds it)" >&2
    exit 1
  fi
done

# The project's version: 0.1 is versionName "0.1", versionCode 100 (major*10000+minor*100+patch).
version="$(sed -n 's/^project(quorvale VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
IFS=. read -r major minor patch _ <<< "$version.0.0"
version_code=$((major * 10000 + minor * 100 + patch))

work="$out/work"
rm -rf "$work"
mkdir -p "$work/classes" "$work/assets/icons"

# The page, as `make web` left it: only what the page loads (no test pictures or bench pages).
cp "$web_build"/index.html "$web_build"/index.js "$web_build"/index.wasm "$web_build"/index.data \
   "$work/assets/"
[ -f "$web_build/manifest.webmanifest" ] && cp "$web_build/manifest.webmanifest" "$work/assets/"
cp "$here"/web/icons/*.png "$work/assets/icons/"

# Java 8 class files against the API 23 platform: what dx reads and minSdk 21 runs.
javac -source 8 -target 8 -bootclasspath "$tools/android.jar" -Xlint:-options -Werror \
      -d "$work/classes" $(find "$android/src" -name '*.java' | sort)
java -jar "$tools/dx.jar" --dex --min-sdk-version="$min_sdk" --output="$work/classes.dex" \
     "$work/classes"

aapt2 compile --dir "$android/res" -o "$work/res.zip"
aapt2 link -o "$work/unaligned.apk" -I "$framework_res" --manifest "$android/AndroidManifest.xml" \
      --min-sdk-version "$min_sdk" --target-sdk-version "$target_sdk" \
      --version-code "$version_code" --version-name "$version" --replace-version \
      -A "$work/assets" "$work/res.zip"
(cd "$work" && zip -q -X unaligned.apk classes.dex)
zipalign -f -p 4 "$work/unaligned.apk" "$work/aligned.apk"

if [ -n "${APK_KEYSTORE:-}" ]; then
  if [ -z "${APK_KEY_ALIAS:-}" ] || [ -z "${APK_STORE_PASS:-}" ]; then
    echo "apk: APK_KEYSTORE needs APK_KEY_ALIAS, and APK_STORE_PASS in the environment" >&2
    exit 1
  fi
  export APK_KEY_PASS="${APK_KEY_PASS:-$APK_STORE_PASS}"
  sign=(--ks "$APK_KEYSTORE" --ks-key-alias "$APK_KEY_ALIAS"
        --ks-pass env:APK_STORE_PASS --key-pass env:APK_KEY_PASS)
else
  # One debug key per machine, so a newer build installs over an older one.
  cache="${QV_ANDROID_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvale-android}"
  keystore="$cache/debug.keystore"
  if [ ! -f "$keystore" ]; then
    mkdir -p "$cache"
    keytool -genkeypair -keystore "$keystore" -storetype PKCS12 -alias androiddebugkey \
            -storepass android -keypass android -keyalg RSA -keysize 2048 -validity 10000 \
            -dname "CN=Android Debug,O=Android,C=US" > /dev/null 2>&1
  fi
  sign=(--ks "$keystore" --ks-key-alias androiddebugkey --ks-pass pass:android
        --key-pass pass:android)
fi
apksigner sign "${sign[@]}" --min-sdk-version "$min_sdk" --out "$out/quorvale.apk" \
          "$work/aligned.apk"
rm -f "$out/quorvale.apk.idsig"
echo "apk: $out/quorvale.apk ($(du -k "$out/quorvale.apk" | cut -f1) KiB, version $version," \
     "code $version_code, minSdk $min_sdk, targetSdk $target_sdk)"
