#!/usr/bin/env bash
# Installs the Debian packages Quorvale needs to build, test and run.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev
  libsqlite3-dev libstb-dev libtomlplusplus-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 fonts-dejavu-core
  desktop-file-utils
  # The browser build (make web) and its test in headless Chromium; dpkg-dev for apt-get source.
  emscripten nodejs chromium dpkg-dev
  clang-14 libclang-rt-14-dev llvm-14
  # The Android package (make apk) and its checks. The dexer and the API 23 android.jar are the
  # previous release's packages, kept in a cache by scripts/android-tools.sh, not installed.
  openjdk-17-jdk-headless aapt apksigner zipalign android-framework-res dexdump zip unzip
)
# Some machines carry a nodejs that brings its own npm and conflicts with Debian's npm package.
command -v npm > /dev/null || packages+=(npm)

# The browser build compiles Debian's own sources of its libraries (apt-get source), which needs a
# deb-src entry for each archive the machine already installs from.
add_deb_src() {
  local list=/etc/apt/sources.list.d/quorvale-deb-src.sources
  [ -e "$list" ] && return 1
  if grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 1
  fi
  local entries=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    case "$f" in *quorvale*) continue ;; esac
    # Only the Debian archive: other vendors' repositories ship no sources we build.
    grep -qs 'debian' "$f" || continue
    entries+="$(sed -e 's/^Types:.*/Types: deb-src/' "$f")"$'\n\n'
  done
  if [ -f /etc/apt/sources.list ]; then
    local lines
    lines="$(sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list)"
    [ -n "$lines" ] &&
      printf '%s\n' "$lines" | $sudo tee /etc/apt/sources.list.d/quorvale-deb-src.list > /dev/null
  fi
  [ -n "$entries" ] && printf '%s' "$entries" | $sudo tee "$list" > /dev/null
  return 0
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Wait for the dpkg lock rather than fail: another build may be installing at the same moment.
lock=(-o DPkg::Lock::Timeout=600)
updated=0
if add_deb_src; then
  $sudo apt-get "${lock[@]}" update -qq
  updated=1
fi

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
[ "$updated" -eq 1 ] || $sudo apt-get "${lock[@]}" update -qq
$sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
