#pragma once

#include <string>

#include "launch/Launcher.h"

namespace qv {

class Engine;

// `quorvale --replay FILE` and a shared link: reads the run, checks that this game can play it
// exactly, and readies the driving scene to play it. Returns that scene's name, or empty with
// why not in `error`.
std::string open_replay(Engine& engine, const ReplayRequest& request, std::string* error);

}  // namespace qv
