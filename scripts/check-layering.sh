#!/usr/bin/env bash
# Fails when a game folder (everything in src/ outside platform/ and the composition root,
# launch/) includes an SDL, GL, Bullet or SQLite header: the game reaches those only through
# platform/; and when an SDL subsystem is started or stopped anywhere but through
# platform/app/SdlSubsystems.h.
set -euo pipefail
cd "$(dirname "$0")/../src"
game=$(ls -d */ | grep -v '^platform/$\|^launch/$')
libraries='SDL|GL/|GLES[0-9]*/|EGL/|KHR/|epoxy/|bullet/|btBullet|Bullet[A-Za-z]*/|LinearMath/|sqlite3'
if hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($libraries)" $game main.cpp); then
  echo "$hits"
  echo "check-layering: game folders must reach SDL, GL, Bullet and SQLite through platform/" >&2
  exit 1
fi
echo "check-layering: game folders include no library headers"

# SDL's subsystems start and stop one at a time, whichever thread asks (the sound device opens on
# a worker): only platform/app/SdlSubsystems.h calls SDL itself for that.
if hits=$(grep -rnE "SDL_(Init|InitSubSystem|QuitSubSystem)[[:space:]]*\(" . |
          grep -v '^./platform/app/SdlSubsystems.h:'); then
  echo "$hits"
  echo "check-layering: start and stop SDL subsystems through platform/app/SdlSubsystems.h" >&2
  exit 1
fi
echo "check-layering: SDL subsystems start only through platform/app/SdlSubsystems.h"
