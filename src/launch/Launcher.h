#pragma once

#include <functional>
#include <string>

#include "platform/app/CommandLine.h"

namespace qv {

class Engine;
class Console;

// A recorded run to play at launch: a file named on the command line, or the text a shared
// link carried (a browser's address fragment).
struct ReplayRequest {
    std::string file;
    std::string link;
    bool report = false;  // headless: print the outcome as one JSON line, then quit
};

// What the game adds to the engine: its scenes, and its console commands and fields.
struct GameHooks {
    std::function<void()> prepare;  // first of all: background work to overlap the start-up
    std::function<void(Engine&)> setup;
    std::function<void(Engine&, Console&)> console;
    // Readies the run to play and returns the scene to start in; empty, with the reason in
    // `error`, when the run cannot be played.
    std::function<std::string(Engine&, const ReplayRequest&, std::string* error)> replay;
};

// The player's data folder (SDL's per-user preference path), or "." if there is none.
std::string default_data_dir();

// Runs the game as the options say and ends the process with its exit code; returns the code
// only when the game cannot start.
int launch(const LaunchOptions& options, const GameHooks& hooks);
// Parses the command line, prints help or errors (exit code 2), and launches.
int launch_from_command_line(int argc, char** argv, const GameHooks& hooks);

}  // namespace qv
