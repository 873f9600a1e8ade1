#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qv {

// A claim on a save that keeps a second game away from it for as long as the claim is held.
// Two games writing one save each take the other's acknowledged writes for stale, so the second
// game must find the save taken instead of sharing it. The desktop claims a lock file beside the
// save; a browser build gives its own claim (one tab at a time) through the same shape.
class SaveLock {
public:
    virtual ~SaveLock() = default;
};

// How the player is told that someone else holds the save.
struct SaveInUseWords {
    std::string brief;   // a few words, for the line on screen ("another game is using this save")
    std::string full;    // who holds it, as one clause ("another ... game is using ... in DIR")
    std::string notice;  // the notice shown once at the start: what happens and what to do
};

struct SaveLockAttempt {
    std::unique_ptr<SaveLock> lock;  // held until destroyed; null when not taken
    bool in_use = false;             // another game holds the save
    std::string error;               // why no claim could be made at all (e.g. a read-only folder)
    // Set by a locker whose other holder is not a second game on this folder (another browser
    // tab): the words for it. Unset: another game is using the save in its folder.
    std::optional<SaveInUseWords> in_use_words;
};

using SaveLocker = std::function<SaveLockAttempt(const std::filesystem::path& save_file)>;

// flock() on "<save_file>.lock", kept open for the lifetime of the returned lock. The kernel drops
// the lock when the process ends however it ends, so a killed game never leaves the folder taken.
SaveLockAttempt lock_file_beside(const std::filesystem::path& save_file);

}  // namespace qv
