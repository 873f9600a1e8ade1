#!/usr/bin/env bash
# Runs the routing cases of AssetRouterTest.java on the desktop JVM. Skips (77) only without a
# JDK. Usage: run-routing-test.sh WORK_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v javac > /dev/null; then
  echo "SKIPPED: no javac (scripts/install-deps.sh installs openjdk-17-jdk-headless)"
  exit 77
fi
classes="$1/asset-router-test"
rm -rf "$classes"
mkdir -p "$classes"
javac -Werror -d "$classes" "$here/AssetRouterTest.java" \
      "$here/../../android/src/com/quorvale/engine/AssetRouter.java"
exec java -cp "$classes" AssetRouterTest
