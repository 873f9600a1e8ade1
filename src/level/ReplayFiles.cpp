/*
 * Names, writes, reads and ranks the recorded runs of each level, and decides whether one can
 * still be played. keep ties these together: it writes the last run, reads the kept best, and
 * replaces that when it is unreadable, refused or beaten.
 */
#include "level/ReplayFiles.h"

#include <cstdio>

#include "level/LevelFile.h"
#include "platform/app/BuildId.h"
#include "platform/files/AtomicFile.h"

namespace qv::replay_files {

namespace {

// Level 3 with "best" gives replays/level03-best.qvrun under dir.
std::filesystem::path named(const std::filesystem::path& dir, int level, const char* which) {
    char name[40];
    std::snprintf(name, sizeof name, "level%02d-%s.qvrun", level, which);
    return dir / "replays" / name;
}

constexpr std::size_t kMaxLevelFileBytes = 1u << 20;

}  // namespace

std::filesystem::path last_run(const std::filesystem::path& data_dir, int level) {
    return named(data_dir, level, "last");
}

std::filesystem::path best_run(const std::filesystem::path& data_dir, int level) {
    return named(data_dir, level, "best");
}

// Equal runs are not better than each other, so a tie leaves the kept best in place. A win with 5
// hits beats a loss with none, and 1 hit in 55 s beats 2 hits in 40 s.
bool better(const RunTape& a, const RunTape& b) {
    const bool a_won = a.outcome == RunTape::Outcome::Won;
    const bool b_won = b.outcome == RunTape::Outcome::Won;
    if (a_won != b_won) return a_won;
    if (a.hits != b.hits) return a.hits < b.hits;
    return a.seconds < b.seconds;
}

bool keep(const std::filesystem::path& data_dir, const RunTape& tape, std::string* error) {
    const std::string bytes = encode_tape(tape);
    // Written first, so a failure here returns with the best run's file untouched.
    if (!files::write_atomically(last_run(data_dir, tape.level), bytes, error)) return false;
    const std::filesystem::path best = best_run(data_dir, tape.level);
    const TapeResult kept = read(best);
    // Null when the file could not be read or decoded, and then the new run becomes the best.
    const RunTape* old = std::get_if<RunTape>(&kept);
    // A best from another build or level file can no longer be played: this run replaces it.
    if (old && refusal(*old).empty() && !better(tape, *old)) return true;
    return files::write_atomically(best, bytes, error);
}

TapeResult read(const std::filesystem::path& file) {
    std::string why;
    const std::optional<std::string> bytes = files::read_whole(file, kMaxTapeBytes, &why);
    if (!bytes) return TapeError{file.string() + ": " + why};
    TapeResult tape = decode_tape(*bytes);
    if (TapeError* e = std::get_if<TapeError>(&tape)) e->message = file.string() + ": " + e->message;
    return tape;
}

std::uint64_t level_file_hash(int level) {
    std::string why;
    const std::optional<std::string> bytes =
        files::read_whole(level_file_path(level), kMaxLevelFileBytes, &why);
    return bytes ? content_hash(*bytes) : 0;
}

std::string refusal(const RunTape& tape) {
    if (tape.build != build_id()) {
        return "it was recorded by another build of the game (" + tape.build +
               "), which may drive differently; this is " + std::string(build_id());
    }
    const std::uint64_t now = level_file_hash(tape.level);
    // Tested before the digests are compared: 0 stands for an unreadable file and must not match a
    // tape that holds 0.
    if (now == 0) return "level " + std::to_string(tape.level) + " has no level file to play it on";
    if (now != tape.level_hash) {
        return "level " + std::to_string(tape.level) +
               "'s file has changed since the run was recorded";
    }
    return "";
}

}  // namespace qv::replay_files
