#!/usr/bin/env bash
# Makes sure npm's playwright-core (the browser driver of the browser test and the browser
# benchmark) is in the cache outside the clone, one folder per version, and prints the path of
# its module.
set -euo pipefail
version=1.66.1
cache="${QV_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvale-web}/npm-playwright-core-$version"
if [ ! -f "$cache/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$cache"
  npm install --silent --no-audit --no-fund --prefix "$cache" "playwright-core@$version" >&2
fi
echo "$cache/node_modules/playwright-core/index.mjs"
