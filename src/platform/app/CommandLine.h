#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv {

struct LaunchOptions {
    bool headless = false;  // no window, GL or audio device; frames of exactly 1/60 s
    bool console = false;   // JSON commands on standard input, one answer per line on output
    std::string data_dir;   // where the save lives; empty = the player's data folder
    std::string assets;     // the assets folder; empty = found from where the binary lies
    std::string scene;      // first scene; empty = "MainMenu"
    long frames = -1;       // headless without console: run this many frames, then exit
    std::string replay;     // a recorded run to play; headless, as fast as it goes
};

struct ParsedCommandLine {
    std::optional<LaunchOptions> options;  // empty when --help was asked or on an error
    bool help = false;
    std::string error;  // what was wrong, for the message on stderr (exit code 2)
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& args);
std::string usage_text();

}  // namespace qv
