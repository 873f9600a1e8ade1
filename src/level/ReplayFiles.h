#pragma once

#include <filesystem>
#include <string>

#include "level/RunTape.h"

namespace qv {

// The runs kept in the data folder, under replays/: each level's last run and its best one
// (levelNN-last.qvrun, levelNN-best.qvrun), a few kB each, each written whole or not at all.
namespace replay_files {

std::filesystem::path last_run(const std::filesystem::path& data_dir, int level);
std::filesystem::path best_run(const std::filesystem::path& data_dir, int level);

// Better: a win over a loss, then fewer hits, then a shorter time.
bool better(const RunTape& a, const RunTape& b);

// Keeps `tape` as its level's last run, and as its best where it beats the kept one (a kept
// best that cannot be read is replaced). False, with why, when it could not be written.
bool keep(const std::filesystem::path& data_dir, const RunTape& tape, std::string* error);

// Reads a run from a file, checked; the error names the file.
TapeResult read(const std::filesystem::path& file);

// Empty when this game can play `tape` exactly: the same build, and its level's file as it was.
// Otherwise why not, for the player.
std::string refusal(const RunTape& tape);

// The level file's digest as this game reads it now; 0 when it cannot be read.
std::uint64_t level_file_hash(int level);

}  // namespace replay_files
}  // namespace qv
