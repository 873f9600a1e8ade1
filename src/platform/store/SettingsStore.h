#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
//
// A save that could not be read at start is never written over: the run plays on a scratch copy
// in memory, and once the file can be read, what the run wrote is merged into it key by key by
// the game's rule (set_merge), never copied over it.
//
// The log stays small: a slider's writes (set_float_soon) are held back and committed together by
// poll() a few times a second, the log is emptied at scene changes,
// at exit, after a second without writes once it passes 1 MB, and at once past 3 MB.
//
// Before each commit the file is checked to be the one opened (device and inode): a save deleted
// while the game runs is made again from what the game holds; one replaced by another file is
// left to it, and saving stops, saying so.

// How a value this run wrote joins a save that could not be read when the run began: the value
// to keep, given what the file holds (null: nothing) and what the run wrote.
using SaveMerge = std::function<SaveValue(std::string_view key, const SaveValue* saved,
                                          const SaveValue& written)>;

class SettingsStore {
public:
    using Clock = std::chrono::steady_clock;
    // How long set_float_soon holds a value back.
    static constexpr std::chrono::milliseconds kCoalesce{250};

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
    // For a value that moves continuously (a slider being dragged): in effect at once, and
    // committed by poll() within kCoalesce together with whatever rewrites follow, so a drag
    // costs a few commits a second, not one per step. pending() is true until then.
    bool set_float_soon(std::string_view key, float value);

    // Tries the pending writes, held-back ones included; true when none remain (otherwise
    // last_error() says why).
    bool flush();
    // Once a frame: commits held-back writes whose time has come, and empties a log grown past
    // 1 MB once writes have paused for a second.
    void poll();
    // Folds the write-ahead log into the main file and empties it; cheap when it is empty.
    void checkpoint();
    // The end of the run: one last try of what is pending (a failure reported), the log emptied
    // and the file closed. Nothing is written after it.
    void close();

    // The rule for merging this run into a save first read after the run began (see above).
    // Without one, the file's values stand and the run's fill in only what the file lacks.
    void set_merge(SaveMerge merge) { merge_ = std::move(merge); }
    // The run plays on a scratch copy: the save could not be read, and has not been since.
    bool on_scratch_copy() const { return unread_; }
    // Pages in the save's write-ahead log (4 kB each), 0 when closed or emptied.
    int log_pages() const;
    // For tests: where "now" comes from.
    std::function<Clock::time_point()> clock = [] { return Clock::now(); };

    // Not durable yet: not committed, or (with a copy step) committed but not yet copied.
    bool pending(std::string_view key) const {
        return pending_.find(key) != pending_.end() || uncopied_.find(key) != uncopied_.end();
    }
    std::size_t pending_count() const;
    // Why progress cannot be saved right now, for the player; empty while nothing stands in the
    // way.
    const std::string& problem() const { return problem_.empty() ? copy_problem_ : problem_; }
    // The same in a few words, without paths or SQLite's own message (for a line on screen).
    const std::string& reason() const { return reason_.empty() ? copy_reason_ : reason_; }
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

    // A save whose commits are durable only once copied elsewhere (a browser's file lives in
    // memory until it is copied to its storage): each commit is numbered, and its keys stay
    // pending until copied_through() covers its number. A failed copy is a problem like a
    // failed write, shown until a later copy goes through.
    void copy_after_commit() { copy_step_ = true; }
    std::uint64_t commit_number() const { return commits_; }
    void copied_through(std::uint64_t commit);
    void copy_failed(const std::string& why);
    // The commit that `key`'s value must be copied with to be durable; 0 when it is.
    std::uint64_t awaiting_copy(std::string_view key) const;

private:
    SettingsStore() = default;
    bool write(std::string_view key, const SaveValue& value, bool soon);
    bool commit_pending();
    bool reopen();
    void merge_into(SaveEntries& saved);
    bool still_the_opened_file();
    void remember_file();
    bool remake_deleted_file();
    void report_rejected(const std::vector<std::string>& lines);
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
    bool unread_ = false;       // the file may hold progress this run has not read
    bool closed_ = false;
    std::filesystem::path path_;
    SaveLocker locker_;
    struct FileId {
        unsigned long long device = 0, inode = 0;
    };
    std::optional<FileId> file_id_;  // the file the database was opened on
    SaveMerge merge_;
    std::optional<Clock::time_point> held_since_;  // since when held-back writes wait
    Clock::time_point last_write_{};
    std::set<std::string> reported_;  // rejected-entry lines already told
    SaveEntries values_;   // committed values only
    SaveEntries pending_;  // in effect, not yet committed
    std::string problem_, reason_, last_error_;
    bool copy_step_ = false;
    std::uint64_t commits_ = 0;
    std::map<std::string, std::uint64_t, std::less<>> uncopied_;  // key: its commit's number
    std::string copy_problem_, copy_reason_;
    std::uint64_t writes_ = 0;
    std::function<void(const std::string&)> reporter_;
    std::vector<std::string> unreported_;
};

}  // namespace qv
