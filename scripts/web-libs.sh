#!/usr/bin/env bash
# Builds the browser (emscripten) copies of SDL2, SDL2_mixer, Bullet and SQLite from Debian's own
# source packages, once per source version, into a cache outside the clone:
#   ${QV_WEB_CACHE:-~/.cache/quorvale-web}/<source package>-<version>/{include,lib}
# A folder whose version matches is reused as it is. Prints the cache root on its last line.
# emscripten's own ports would download their sources, which cannot happen here.
set -euo pipefail

cache="${QV_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvale-web}"
jobs="${JOBS:-4}"
# Debian's emcc runs its JavaScript tools with node, which finds Debian's node modules only here.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$cache"

# The version of a source package: the one the desktop build uses (its -dev package), so both
# builds stand on the same library code; the archive's newest source otherwise.
source_version() {
  local src="$1" dev="$2" v
  v="$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null || true)"
  if [ -z "$v" ]; then
    v="$(apt-cache showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
  fi
  [ -n "$v" ] || { echo "web-libs: no version of Debian source package $src" >&2; exit 1; }
  echo "$v"
}

# Unpacks the source package into a fresh work folder and prints its path.
fetch_source() {
  local src="$1" version="$2" work="$3"
  rm -rf "$work" && mkdir -p "$work"
  (
    cd "$work"
    if ! apt-get source -qq "$src=$version" > fetch.log 2>&1; then
      # The exact version may have left the archive (a security update); take the current one.
      apt-get source -qq "$src" >> fetch.log 2>&1 || {
        cat fetch.log >&2
        echo "web-libs: apt-get source $src failed (is there a deb-src entry? run" \
          "scripts/install-deps.sh as root)" >&2
        exit 1
      }
    fi
  )
  find "$work" -mindepth 1 -maxdepth 1 -type d | head -1
}

cmake_lib() {
  local dir="$1" prefix="$2"
  shift 2
  emcmake cmake -S "$dir" -B "$dir/build-web" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" > "$dir/configure.log" 2>&1 ||
    { tail -30 "$dir/configure.log" >&2; return 1; }
  cmake --build "$dir/build-web" -j "$jobs" > "$dir/build.log" 2>&1 ||
    { tail -30 "$dir/build.log" >&2; return 1; }
  cmake --install "$dir/build-web" > /dev/null
}

build_sdl2() {
  cmake_lib "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF
}

build_sdl2_mixer() {
  local sdl
  sdl="$(ls -d "$cache"/libsdl2-[0-9]*/ | head -1)"
  # WAVE, and Ogg Vorbis through the stb_vorbis it carries; every other codec off.
  cmake_lib "$1" "$2" -DSDL2_DIR="$sdl/lib/cmake/SDL2" -DCMAKE_PREFIX_PATH="$sdl" \
    -DCMAKE_FIND_ROOT_PATH="$sdl" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF
}

build_bullet() {
  # Single precision, like Debian's desktop build; only the libraries the game links.
  cmake_lib "$1" "$2" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON \
    -DINSTALL_CMAKE_FILES=OFF -DCMAKE_CXX_FLAGS="-w"
}

build_sqlite3() {
  local dir="$1" prefix="$2"
  # The amalgamation (one sqlite3.c) is made by the source's own makefile with the host compiler.
  (cd "$dir" && ./configure -q > "$dir/configure.log" 2>&1 && make -s sqlite3.c > "$dir/build.log" 2>&1) ||
    { tail -30 "$dir/build.log" "$dir/configure.log" >&2 2> /dev/null; return 1; }
  mkdir -p "$prefix/include" "$prefix/lib"
  # No threads in the browser. No write-ahead log either: the page copies the save file to the
  # browser's storage after each commit, and with a rollback journal that one file is the whole
  # committed state (journal_mode=WAL then keeps the rollback journal).
  emcc -O2 -c "$dir/sqlite3.c" -o "$dir/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -w
  emar rcs "$prefix/lib/libsqlite3.a" "$dir/sqlite3.o"
  cp "$dir/sqlite3.h" "$dir/sqlite3ext.h" "$prefix/include/"
}

# source package, its desktop -dev package, builder, and the builder's revision: raise it when a
# builder changes, so that caches made by the old one are built again.
libs=(
  "libsdl2 libsdl2-dev build_sdl2 1"
  "libsdl2-mixer libsdl2-mixer-dev build_sdl2_mixer 1"
  "bullet libbullet-dev build_bullet 1"
  "sqlite3 libsqlite3-dev build_sqlite3 2"
)

for entry in "${libs[@]}"; do
  read -r src dev builder revision <<< "$entry"
  version="$(source_version "$src" "$dev")"
  prefix="$cache/$src-$version"
  stamp="$version build $revision"
  if [ "$(cat "$prefix/.built" 2> /dev/null)" = "$stamp" ]; then
    continue
  fi
  # Older versions of the same package are of no further use.
  find "$cache" -mindepth 1 -maxdepth 1 -type d -name "$src-[0-9]*" ! -path "$prefix" \
    -exec rm -rf {} +
  echo "web-libs: building $src $version for the browser" >&2
  work="$cache/work/$src"
  dir="$(fetch_source "$src" "$version" "$work")"
  rm -rf "$prefix"
  "$builder" "$dir" "$prefix"
  echo "$stamp" > "$prefix/.built"
  rm -rf "$work"
done
rm -rf "$cache/work"
echo "$cache"
