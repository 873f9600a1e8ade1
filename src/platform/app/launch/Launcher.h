#pragma once

#include <functional>
#include <string>

#include "platform/app/CommandLine.h"

namespace qv {

class Engine;
class Console;

// What the game adds to the engine: its scenes, and its console commands and fields.
struct GameHooks {
    std::function<void()> prepare;  // first of all: background work to overlap the start-up
    std::function<void(Engine&)> setup;
    std::function<void(Engine&, Console&)> console;
};

// The player's data folder (SDL's per-user preference path), or "." if there is none.
std::string default_data_dir();

// Runs the game as the options say and ends the process with its exit code; returns the code
// only when the game cannot start.
int launch(const LaunchOptions& options, const GameHooks& hooks);
// Parses the command line, prints help or errors (exit code 2), and launches.
int launch_from_command_line(int argc, char** argv, const GameHooks& hooks);

}  // namespace qv
