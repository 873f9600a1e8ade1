#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/SaveDatabase.h"
#include "platform/store/SaveLock.h"

namespace qv {

// The game's saved progress: named 32-bit integers and floats under case-sensitive keys, kept in
// one SQLite file. Every write is its own committed transaction (WAL, synchronous=FULL), so nothing
// acknowledged is lost when the process is killed or the power fails. Writes of the value already
// committed are skipped. The log is checkpointed only when asked (scene loads, exit), because
// SQLite's automatic checkpoint stalls a write for several milliseconds at unpredictable moments.
//
// A write that cannot be committed (a full disk, a read-only folder) is not lost: its value stays
// in effect for this run and is kept pending, and pending writes are tried again at the next
// write, at flush() (scene changes) and on exit.
class SettingsStore {
public:
    // Opens (or creates) the save at `file`, first claiming it with `locker` so that a second
    // game keeps away. Only a file SQLite calls broken (not a database, corrupt, a failed
    // quick_check) is moved aside, under a timestamped name, never deleted; then a fresh store is
    // used. On any other trouble the file is kept, the game plays on from what could be read, and
    // writes stay pending until they can be committed. `notice` then says, for the player, what
    // happened and what the game does about it.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file,
                                               std::string* notice = nullptr,
                                               const SaveLocker& locker = lock_file_beside);
    // A store that lives in memory only (tests, benchmarks); its writes always succeed.
    static std::unique_ptr<SettingsStore> in_memory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The value in effect for this run, pending or committed. A missing key, or one holding the
    // other type, reads 0 / 0.0.
    std::int32_t get_int(std::string_view key) const;
    float get_float(std::string_view key) const;
    bool has(std::string_view key) const;

    // True once the value is committed (or was committed already). False when the key is refused
    // (it holds a NUL byte: nothing is written) or the write failed (the value stays in effect
    // and pending); last_error() says why.
    bool set_int(std::string_view key, std::int32_t value);
    bool set_float(std::string_view key, float value);

    // Tries the pending writes again; true when none remain.
    bool flush();
    // Folds the write-ahead log into the main file; cheap when there is nothing to fold.
    void checkpoint();

    bool pending(std::string_view key) const { return pending_.find(key) != pending_.end(); }
    std::size_t pending_count() const { return pending_.size(); }
    // Why progress cannot be saved right now, for the player; empty while nothing stands in the
    // way.
    const std::string& problem() const { return problem_; }
    // The same in a few words, without paths or SQLite's own message (for a line on screen).
    const std::string& reason() const { return reason_; }
    // Another game holds the save: nothing of this run reaches it.
    bool shut_out() const { return shut_out_; }
    const std::string& last_error() const { return last_error_; }

    const std::filesystem::path& path() const { return path_; }
    // Open on a file that takes writes right now.
    bool persistent() const { return db_ != nullptr && db_->writable(); }
    // Committed writes so far (skipped unchanged writes do not count).
    std::uint64_t write_count() const { return writes_; }

    // Where failed writes and entries read as missing are reported (the engine points it at the
    // debug log); lines from before it was set are handed over at once. stderr otherwise.
    void set_reporter(std::function<void(const std::string&)> report);
    // Called after each commit to the file: the browser copies the file to its own storage then,
    // since its file system lives in memory until it is copied.
    std::function<void()> on_commit;

private:
    SettingsStore() = default;
    bool write(std::string_view key, const SaveValue& value);
    bool reopen();
    void start_from_broken(const SaveFailure& why, std::string* notice);
    void start_without_writing(const SaveFailure& why, std::string* notice);
    struct Problem {
        std::string brief, full;
    };
    void set_problem(const Problem& problem);
    Problem describe(const SaveFailure& why) const;
    void report(const std::string& message);

    std::unique_ptr<SaveLock> lock_;  // released last, after the database is closed
    std::unique_ptr<SaveDatabase> db_;
    bool memory_only_ = false;  // a store that never had a file: writes commit to memory
    bool may_reopen_ = false;   // reopening the file may let pending writes through
    bool shut_out_ = false;
    std::filesystem::path path_;
    SaveEntries values_;   // committed values only
    SaveEntries pending_;  // in effect, not yet committed
    std::string problem_, reason_, last_error_;
    std::uint64_t writes_ = 0;
    std::function<void(const std::string&)> reporter_;
    std::vector<std::string> unreported_;
};

}  // namespace qv
