#!/usr/bin/env bash
# Makes sure the two Android pieces Debian 12 lacks are in the cache outside the clone, and prints
# the folder that holds them:
#   dx.jar       the dexer (dalvik-exchange), Java classes to Android's classes.dex
#   android.jar  the API 23 platform the activity is compiled against (libandroid-23-java)
# Both are the previous release's (bullseye) own packages, fetched with `apt-get download`
# through a private apt state that knows only that release (nothing is added to the machine's
# sources, nothing is installed), and unpacked with `dpkg-deb -x` into one folder per version.
# The rest of the tools are this release's packages (scripts/install-deps.sh).
#
# Exits 3 with the reason on standard error when they cannot be had (no Debian mirror reachable,
# or the versions gone from it).
set -euo pipefail

dx_version=10.0.0+r36-1
jar_version=6.0.1+r72-6
cache="${QV_ANDROID_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvale-android}"
out="$cache/dx-$dx_version+android-$jar_version"

if [ -f "$out/dx.jar" ] && [ -f "$out/android.jar" ]; then
  echo "$out"
  exit 0
fi

# The mirror the machine already uses for Debian, and the release before its own.
mirror="$({ grep -rhs '^URIs:.*debian\|^deb .*debian' /etc/apt/sources.list \
                /etc/apt/sources.list.d/ || true; } | { grep -v security || true; } | head -n 1 |
          sed -e 's/^URIs: *//' -e 's/^deb \(\[[^]]*\] \)\?//' | awk '{print $1}')"
mirror="${mirror:-http://deb.debian.org/debian}"
suite=bullseye
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

apt_dir="$cache/apt-$suite"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/prefs" "$apt_dir/debs"
echo "deb [signed-by=$keyring] $mirror $suite main" > "$apt_dir/sources.list"
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Etc::Preferences=/dev/null" -o "Dir::Etc::PreferencesParts=$apt_dir/prefs"
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root"
)

fail() {
  echo "android-tools: $*" >&2
  exit 3
}

if ! apt-get "${apt_opts[@]}" -qq update > "$apt_dir/update.log" 2>&1; then
  fail "cannot read Debian $suite's package list from $mirror (see $apt_dir/update.log)"
fi
(
  cd "$apt_dir/debs"
  apt-get "${apt_opts[@]}" -qq download "dalvik-exchange=$dx_version" \
    "libandroid-23-java=$jar_version"
) > "$apt_dir/download.log" 2>&1 ||
  fail "cannot download dalvik-exchange $dx_version and libandroid-23-java $jar_version from" \
       "Debian $suite at $mirror (see $apt_dir/download.log)"

tmp="$(mktemp -d "$cache/unpack.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
for deb in "$apt_dir"/debs/dalvik-exchange_*.deb "$apt_dir"/debs/libandroid-23-java_*.deb; do
  dpkg-deb -x "$deb" "$tmp/root"
done
mkdir -p "$tmp/out"
cp "$tmp/root/usr/lib/android-sdk/build-tools/debian/lib/dx.jar" "$tmp/out/dx.jar" ||
  fail "dalvik-exchange $dx_version holds no dx.jar where it used to"
cp "$tmp/root/usr/lib/android-sdk/platforms/android-23/android.jar" "$tmp/out/android.jar" ||
  fail "libandroid-23-java $jar_version holds no android.jar where it used to"
rm -rf "$out"
mv "$tmp/out" "$out"
rm -rf "$apt_dir/debs"
echo "$out"
