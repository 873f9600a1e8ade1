/*
 * Reads a run from a file or, when no file is named, from link text, and leaves it in
 * RunTapeDeck's static fields for the scene whose name it returns.
 */
#include "scenes/ReplayLaunch.h"

#include <cstdio>

#include "level/ReplayFiles.h"
#include "level/RunTapeDeck.h"

namespace qv {

std::string open_replay(Engine&, const ReplayRequest& request, std::string* error) {
    TapeResult read = request.file.empty() ? tape_from_link_text(request.link)
                                           : replay_files::read(request.file);
    if (const TapeError* e = std::get_if<TapeError>(&read)) {
        *error = e->message;
        return "";
    }
    RunTape& tape = std::get<RunTape>(read);
    const std::string refused = replay_files::refusal(tape);
    if (!refused.empty()) {
        *error = request.file.empty() ? refused : request.file + ": " + refused;
        return "";
    }
    // Set only after both checks, so a refused request leaves an earlier pending tape alone. The
    // move takes the run out of `read`, which `tape` refers into.
    RunTapeDeck::pending = std::move(tape);
    if (request.report) {
        RunTapeDeck::report = [](const std::string& line) {
            std::fputs((line + "\n").c_str(), stdout);
            std::fflush(stdout);
        };
    }
    return "NewMainScene";
}

}  // namespace qv
