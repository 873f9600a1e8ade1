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

# Each floor includes only the floors below it. Project headers are named from src/ ("level/...").
project_includes() { grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"[a-z_]+/" "$@" || true; }

# The engine never includes the game, nor the composition root above it.
if hits=$(project_includes platform | grep -vE ':[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/'); then
  echo "$hits"
  echo "check-layering: platform/ includes only platform/" >&2
  exit 1
fi
echo "check-layering: platform/ includes only platform/"

# The composition root puts the engine together for any game: it sees the engine only.
if hits=$(project_includes launch | grep -vE '"(platform|launch)/'); then
  echo "$hits"
  echo "check-layering: launch/ includes only platform/ and launch/" >&2
  exit 1
fi
echo "check-layering: launch/ includes only platform/ and launch/"

# Scene set-up builds on the game's folders, never the other way round.
above_game=$(ls -d */ | grep -v '^platform/$\|^launch/$\|^scenes/$')
if hits=$(project_includes $above_game | grep -E '"scenes/'); then
  echo "$hits"
  echo "check-layering: only scenes/ and main.cpp include scenes/" >&2
  exit 1
fi
echo "check-layering: the game's folders never include scenes/"

# The simulation (rigid bodies, the vehicle) knows nothing of drawing, widgets or sound: the car
# in a scene (platform/car/) brings those.
if hits=$(project_includes platform/physics platform/vehicle | grep -E '"platform/(render|ui|audio)/'); then
  echo "$hits"
  echo "check-layering: platform/physics and platform/vehicle include no render, ui or audio" >&2
  exit 1
fi
echo "check-layering: the simulation includes no render, ui or audio"

# The game reaches the engine and its systems through the engine that owns them (a component's
# engine(), a scene's engine_of() and system_of<T>()), never through a process-wide current one.
# The one exception: the ad toolbox's engine-less class-wide operations, which have no engine to
# be given and act on the running one.
if hits=$(grep -rnE "[A-Za-z_]+::(current|has_current)[[:space:]]*\(" $game main.cpp |
          grep -v '^services/Plugins_Initilization.cpp:[0-9]*:    return Engine::current();$'); then
  echo "$hits"
  echo "check-layering: the game reaches systems through their engine, not a ::current()" >&2
  exit 1
fi
echo "check-layering: the game reaches systems through their engine"
