/*
 * Keeps saved progress in two maps: values_ for what the database holds, pending_ for what is
 * still to be written, with reads looking in pending_ first. A set stores its value in pending_,
 * and flush() commits that whole map as one batch, either at once or, for a held value, when
 * poll() finds it old enough. If the commit fails the values stay pending, and a later flush tries
 * again, opening the database first where may_reopen_ allows it. Opening hands back a usable store
 * even when the save is taken, damaged or unwritable; progress then lives in memory. Closing
 * flushes, empties the log and drops the database, in that order.
 */
#include "platform/store/SettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace qv {

namespace {

// UTC, so names sort by time whatever the local zone is. Eight digits, a dash and six digits make
// 15 characters, well within the buffer.
std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a broken save (and its log files) aside; the new name of the main file, or empty with
// `error` set when the file could not be moved (it is then left where it was).
std::filesystem::path move_aside(const std::filesystem::path& file, std::string* error) {
    const std::string suffix = ".broken-" + timestamp();
    std::filesystem::path target = file;
    target += suffix;
    std::error_code ec;
    // Two broken saves within one second would get the same name, and rename() replaces an
    // existing target, so "-1", "-2" and so on are tried until a name is free.
    for (int n = 1; std::filesystem::exists(target, ec); ++n) {
        target = file;
        target += suffix + "-" + std::to_string(n);
    }
    // The main file goes first: if this fails, nothing has moved and the log files still lie
    // beside the database they belong to.
    std::filesystem::rename(file, target, ec);
    if (ec) {
        *error = ec.message();
        return {};
    }
    // SQLite finds these by the main file's name plus the suffix. They take the new name along, so
    // the log stays with its database and is not left beside the fresh save made at the old path.
    for (const char* extra : {"-wal", "-shm"}) {
        std::filesystem::path from = file;
        from += extra;
        if (std::filesystem::exists(from, ec)) {
            std::filesystem::path to = target;
            to += extra;
            std::filesystem::rename(from, to, ec);
        }
    }
    return target;
}

// A bare file name has an empty parent path, which access() and statvfs() would refuse; "." names
// the same folder.
std::filesystem::path folder_of(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// A log past this many pages is emptied once writes pause for a second, and at once past the
// second figure, which keeps it under 4 MB while playing.
constexpr int kIdleCheckpointPages = 256;
// 768 pages of 4 kB are 3 MB, which leaves 1 MB for the commit that crosses the mark.
constexpr int kForcedCheckpointPages = 768;
constexpr std::chrono::seconds kIdleBeforeCheckpoint{1};

}  // namespace

// The result is never null; a store that cannot save carries a problem instead. `notice` may be
// null and is written only when the player has something to be told. The order matters: the link
// test comes before the locker, so no lock file is made beside a link, and the claim comes before
// the database is touched.
std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file,
                                                   std::string* notice, const SaveLocker& locker) {
    std::error_code ec;
    // A failure is not handled here: opening the database then fails as well, and describe() words
    // the reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->path_ = file;
    // Kept because remake_deleted_file() has to claim the save a second time.
    store->locker_ = locker;
    if (std::filesystem::is_symlink(file, ec)) {
        // Written through, the link's target would get its log and lock files beside the link,
        // not beside itself; whoever placed the link chose where the game writes.
        store->set_problem({"the save file is a link",
                            "the save file " + file.string() +
                                " is a symbolic link, which the game does not write through"});
        if (notice) {
            *notice = "Your progress cannot be saved: " + file.string() +
                      " is a symbolic link, and the game does not follow links to save. Put the "
                      "save file itself there (or remove the link) and start again; what you do "
                      "now is kept for this run only.";
        }
        return store;
    }
    if (locker) {
        SaveLockAttempt claim = locker(file);
        if (claim.in_use) {
            const std::string folder = folder_of(file).string();
            const SaveInUseWords words = claim.in_use_words.value_or(SaveInUseWords{
                "another game is using this save",
                "another Quorvale game is using the saved progress in " + folder,
                "Another Quorvale game is already using the saved progress in " + folder +
                    ", so this one leaves it alone: what you do here is kept for this run only. "
                    "Close the other game and start this one again to play on."});
            store->shut_out_ = true;
            store->set_problem({words.brief, words.full});
            if (notice) *notice = words.notice;
            return store;
        }
        // The store owns the claim from here on. When no claim could be made, lock_ is null and
        // the game goes on, with the reason only reported.
        store->lock_ = std::move(claim.lock);
        if (!claim.error.empty()) store->report("the save is not locked: " + claim.error);
    }

    SaveFailure why;
    std::vector<std::string> rejected;
    store->db_ = SaveDatabase::open(file, store->values_, rejected, &why);
    if (!store->db_) {
        // Rows go into values_ one by one while they are read, so an open that failed midway may
        // have left some of them there.
        store->values_.clear();
        rejected.clear();
        // Only a damaged file is moved out of the way. A lock, a full disk or a read-only folder
        // leaves it in place to be tried again later.
        if (why.broken()) {
            store->start_from_broken(why, notice);
        } else {
            store->start_without_writing(why, notice);
        }
        return store;
    }
    // After the open, since opening may be what creates the file.
    store->remember_file();
    store->report_rejected(rejected);
    return store;
}

// Both callers arrive with no connection open on the file, so the rename does not pull it from
// under SQLite.
void SettingsStore::start_from_broken(const SaveFailure& why, std::string* notice) {
    std::string move_error;
    const std::filesystem::path aside = move_aside(path_, &move_error);
    std::string message =
        "The saved progress in " + path_.string() + " could not be read (" + why.message + ")";
    if (aside.empty()) {
        // Never write a fresh save over a broken one that is still in place.
        message += " and could not be moved aside (" + move_error +
                   "); it is left as it is, and progress is kept for this run only.";
        set_problem({"the save could not be read",
                     "the saved progress could not be read, and the file is left as it was"});
    } else {
        message += "; it was moved to " + aside.string() + " and the game starts afresh.";
        SaveFailure again;
        std::vector<std::string> rejected;
        // The old name is free now, so this creates a new, empty save.
        db_ = SaveDatabase::open(path_, values_, rejected, &again);
        if (db_) remember_file();
        if (!db_) {
            values_.clear();
            // Lets a later flush try to create the save again.
            may_reopen_ = true;
            set_problem(describe(again));
            message += " A new save could not be made either (" + problem_ +
                       "); progress is kept for this run only until it can be saved.";
        }
    }
    if (notice) *notice = message;
}

void SettingsStore::start_without_writing(const SaveFailure& why, std::string* notice) {
    may_reopen_ = true;
    // Before the message is built, because this fills problem_, which the message quotes.
    set_problem(describe(why));
    std::error_code ec;
    std::string message = "Your progress cannot be saved right now: " + problem_ + ".";
    // exists() also answers false when it cannot tell. The other branch suits that case too, since
    // unread_ has the first successful open merge instead of overwrite.
    if (std::filesystem::exists(path_, ec)) {
        SaveFailure read_why;
        std::vector<std::string> rejected;
        // The reader is closed when this function returns; only the values it read stay. db_
        // remains null, so writes still have to go through reopen().
        auto reader = SaveDatabase::open_to_read(path_, values_, rejected, &read_why);
        // The writing attempt may have stopped at a lock or a read-only folder before its check
        // ran, so damage can first show up here.
        if (!reader && read_why.broken()) {
            values_.clear();
            start_from_broken(read_why, notice);
            return;
        }
        report_rejected(rejected);
        if (reader) {
            message += " The game goes on from your saved progress in " + path_.string() +
                       ", which is kept as it is, and changes are kept for this run only until "
                       "they can be saved.";
        } else {
            // Nothing of the file is known: whatever this run writes is merged into it once it
            // can be read, never written over it.
            unread_ = true;
            message += " Your saved progress in " + path_.string() + " could not be read either (" +
                       read_why.message +
                       ") and is kept as it is: the game plays on a scratch copy, and once the "
                       "save can be read, what you win now is added to it.";
        }
    } else {
        // Another program may yet make the file: what this run writes joins whatever it holds.
        unread_ = true;
        message += " The game starts afresh and changes are kept for this run only until they "
                   "can be saved.";
    }
    if (notice) *notice = message;
}

// There is no path, claim or database: flush() moves pending values straight into values_, and
// poll() does nothing.
std::unique_ptr<SettingsStore> SettingsStore::in_memory() {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->memory_only_ = true;
    return store;
}

// close() comes first because it may report lost changes. Lines that no reporter ever took are
// printed so that they do not vanish.
SettingsStore::~SettingsStore() {
    close();
    for (const std::string& line : unreported_) std::fprintf(stderr, "%s\n", line.c_str());
}

void SettingsStore::close() {
    if (closed_) return;
    // With nothing pending, flush() succeeds even without a database, so a store that was shut out
    // and never written to closes silently.
    if (!flush()) {
        report(std::to_string(pending_.size()) +
               " change(s) to the saved progress could not be saved and are lost: " + problem_);
    }
    checkpoint();
    db_.reset();  // the last connection's close removes the emptied log
    // Set last: commit_pending() refuses once this is true, so setting it earlier would lose the
    // final flush. It also makes the destructor's second call do nothing.
    closed_ = true;
}

// Counts keys, not writes, and a key in both maps once: with a and b pending and b and c uncopied,
// the result is 2 + 1 = 3.
std::size_t SettingsStore::pending_count() const {
    std::size_t n = pending_.size();
    for (const auto& [key, commit] : uncopied_) n += pending_.count(key) == 0 ? 1 : 0;
    return n;
}

// Each entry holds the number of the last commit that wrote its key. A key written in commits 5
// and 7 holds 7, so a copy through 6 leaves it waiting.
void SettingsStore::copied_through(std::uint64_t commit) {
    std::erase_if(uncopied_, [commit](const auto& entry) { return entry.second <= commit; });
    if (!copy_problem_.empty() && uncopied_.empty()) {
        copy_problem_.clear();
        copy_reason_.clear();
        report("the saved progress is copied to the browser's storage again; nothing was lost");
    }
}

// The same failure repeated is reported once. copied_through() clears the text when nothing waits
// any more, so a later failure is reported anew.
void SettingsStore::copy_failed(const std::string& why) {
    const std::string full = "the browser's storage did not take the save (" + why + ")";
    if (full == copy_problem_) return;
    copy_problem_ = full;
    copy_reason_ = "the browser's storage is refusing the save";
    report("progress cannot be saved right now: " + full);
}

// The number of the commit that must be copied before this key is, or 0 when none is awaited.
std::uint64_t SettingsStore::awaiting_copy(std::string_view key) const {
    auto it = uncopied_.find(key);
    return it == uncopied_.end() ? 0 : it->second;
}

int SettingsStore::log_pages() const {
    return db_ ? db_->log_pages() : 0;
}

// Looks at the folder as well as the result code, because a folder that refuses a new file can
// come back as a plain SQLITE_CANTOPEN. The first match wins.
SettingsStore::Problem SettingsStore::describe(const SaveFailure& why) const {
    const std::filesystem::path folder = folder_of(path_);
    struct statvfs fs {};
    Problem p;
    // Read-only first: a read-only file system may also count no free blocks.
    if (why.code == SQLITE_READONLY ||
        (std::filesystem::is_directory(folder) && ::access(folder.c_str(), W_OK) != 0)) {
        p.brief = "the save folder is read-only";
        p.full = "the save folder " + folder.string() + " is read-only";
    } else if (why.code == SQLITE_FULL ||
               (::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0 && fs.f_blocks > 0)) {
        p.brief = p.full = "the disk is full";
    } else if (why.code == SQLITE_BUSY || why.code == SQLITE_LOCKED) {
        p.brief = p.full = "another program is holding the save file";
    } else if (why.code == SQLITE_CANTOPEN) {
        p.brief = "the save file cannot be opened";
        p.full = "the save file " + path_.string() + " cannot be opened";
    } else {
        p.brief = p.full = "the save file cannot be written";
    }
    // Only the full text carries SQLite's own words. set_problem() compares full texts, so a new
    // message counts as a new problem.
    p.full += " (" + why.message + ")";
    return p;
}

// A pending entry decides even when its type is the other one: a pending float hides a committed
// integer and reads as 0. A missing key reads as 0 too; has() tells the cases apart.
std::int32_t SettingsStore::get_int(std::string_view key) const {
    auto p = pending_.find(key);
    if (p != pending_.end()) return p->second.is_float ? 0 : p->second.i;
    auto it = values_.find(key);
    return it != values_.end() && !it->second.is_float ? it->second.i : 0;
}

float SettingsStore::get_float(std::string_view key) const {
    auto p = pending_.find(key);
    if (p != pending_.end()) return p->second.is_float ? p->second.f : 0.0f;
    auto it = values_.find(key);
    return it != values_.end() && it->second.is_float ? it->second.f : 0.0f;
}

bool SettingsStore::has(std::string_view key) const {
    return pending(key) || values_.find(key) != values_.end();
}

bool SettingsStore::set_int(std::string_view key, std::int32_t value) {
    SaveValue v;
    v.i = value;
    return write(key, v, false);
}

bool SettingsStore::set_float(std::string_view key, float value) {
    SaveValue v;
    v.is_float = true;
    v.f = value;
    return write(key, v, false);
}

// For a value that changes in quick succession: while the store is persistent, each call replaces
// the held value, and one commit writes the last. Any other flush in between takes it along.
bool SettingsStore::set_float_soon(std::string_view key, float value) {
    SaveValue v;
    v.is_float = true;
    v.f = value;
    return write(key, v, true);
}

// True when the value is committed or held for poll(). False when the key is refused, or when the
// value is still pending after a failed flush; it can then still be read and is tried again later.
bool SettingsStore::write(std::string_view key, const SaveValue& value, bool soon) {
    last_error_.clear();
    // SQLite and the file would keep the whole key, but C strings stop at the NUL: such a key
    // would come back as another key.
    if (key.find('\0') != std::string_view::npos) {
        last_error_ = "a key must not contain a NUL byte";
        report("refused to save a key with a NUL byte");
        return false;
    }
    auto committed = values_.find(key);
    // Floats compare by their bits, so a NaN equal to the stored one is not written again, while
    // 0.0 over -0.0 is.
    if (committed != values_.end() && committed->second == value) {
        // Back to what the file holds: nothing of this key is left to write.
        if (auto p = pending_.find(key); p != pending_.end()) pending_.erase(p);
        // Other keys may still be pending. Their outcome does not change the answer, since this
        // key already matches the committed value.
        if (!soon) flush();
        return true;
    }
    pending_[std::string(key)] = value;
    if (soon && persistent()) {
        // poll() commits the latest value once kCoalesce has passed since the first held one.
        if (!held_since_) held_since_ = clock();
        return true;
    }
    // The flush can fail while this key is settled: reopen() may have merged it, found the file's
    // own value to be the one kept, and dropped it from pending_.
    if (flush() || !pending(key)) return true;
    return false;
}

bool SettingsStore::reopen() {
    if (!may_reopen_) return false;
    SaveFailure why;
    // Read into a separate map, so a failed attempt leaves the values the game is reading
    // untouched.
    SaveEntries fresh;
    std::vector<std::string> rejected;
    auto db = SaveDatabase::open(path_, fresh, rejected, &why);
    if (!db) {
        set_problem(describe(why));
        return false;
    }
    // This game holds the save, so the file holds what was read at start, or what a reader could
    // not reach: in both cases the file's values are the committed ones.
    db_ = std::move(db);
    remember_file();
    report_rejected(rejected);
    // Without unread_, pending values were set with the file's contents known and simply go over
    // them. With it they were set blind, so each is weighed against the file first.
    if (unread_) {
        merge_into(fresh);
        unread_ = false;
        report("the saved progress in " + path_.string() +
               " could be read at last: this run's progress is merged into it");
    }
    values_ = std::move(fresh);
    return true;
}

// merge_ picks the value to keep; without it the file wins. With a=3 and b=4 pending and a=9 on
// file, a is dropped and b stays to be written. `saved` is not changed: what differs from it
// remains in pending_ for the commit that follows.
void SettingsStore::merge_into(SaveEntries& saved) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        auto s = saved.find(it->first);
        const SaveValue* on_file = s != saved.end() ? &s->second : nullptr;
        const SaveValue kept =
            merge_ ? merge_(it->first, on_file, it->second) : (on_file ? *on_file : it->second);
        if (on_file && *on_file == kept) {
            it = pending_.erase(it);
        } else {
            it->second = kept;
            ++it;
        }
    }
}

// Device and inode together identify the file itself, whatever later appears under its name.
void SettingsStore::remember_file() {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) {
        file_id_ = FileId{static_cast<unsigned long long>(st.st_dev),
                          static_cast<unsigned long long>(st.st_ino)};
    } else {
        // With no identity to compare, still_the_opened_file() lets writes go ahead.
        file_id_.reset();
    }
}

// Asked before each database write: on Unix an open database goes on writing to a file that was
// deleted or renamed, and the progress would not be at path_ on the next start.
bool SettingsStore::still_the_opened_file() {
    if (!file_id_) return true;
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) {
        if (static_cast<unsigned long long>(st.st_dev) == file_id_->device &&
            static_cast<unsigned long long>(st.st_ino) == file_id_->inode)
            return true;
        // Someone put another file there: it is theirs, and this run's progress is not merged
        // into a file whose past it does not know.
        db_.reset();
        // Otherwise the next flush would open the other file and write into it.
        may_reopen_ = false;
        set_problem({"the save file was replaced",
                     "the save file " + path_.string() +
                         " was replaced by another file while the game ran; that file is left "
                         "as it is, and this run's progress is kept for this run only"});
        return false;
    }
    if (errno != ENOENT && errno != ENOTDIR) return true;  // cannot tell: let SQLite try
    return remake_deleted_file();
}

// Called from within a commit, before the batch is taken from pending_, so the values gathered
// here are written by that same commit.
bool SettingsStore::remake_deleted_file() {
    report("the save file " + path_.string() +
           " was deleted while the game ran; it is made again from this run's progress");
    db_.reset();
    // The old claim may sit on a lock file that was deleted with the folder and keeps nobody away.
    // It is given up before a new one is made, since flock() through a second descriptor conflicts
    // even within one process.
    lock_.reset();
    file_id_.reset();
    // Everything this run holds goes into the new file, the pending values over the committed.
    for (auto& [key, value] : values_) pending_.try_emplace(key, value);
    // The new file holds none of these yet; left here, write() would take an equal value for one
    // already saved. Reads find them in pending_ meanwhile.
    values_.clear();
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (locker_) {
        SaveLockAttempt claim = locker_(path_);
        if (claim.in_use) {
            shut_out_ = true;
            may_reopen_ = false;
            set_problem({"another game is using this save",
                         "another game took the save folder " + folder_of(path_).string() +
                             " after its save was deleted"});
            return false;
        }
        lock_ = std::move(claim.lock);
    }
    may_reopen_ = true;
    return reopen();
}

// A rejected row stays in the file and is found again by each reopen, so a line already reported
// is skipped.
void SettingsStore::report_rejected(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (reported_.insert(line).second) report(line);
    }
}

// The hold ends even if the commit fails, so poll() does not retry a failing save on every call;
// the values wait for the next flush.
bool SettingsStore::flush() {
    held_since_.reset();
    if (pending_.empty()) return true;
    if (memory_only_) {
        for (auto& [key, value] : pending_) values_[key] = value;
        writes_ += pending_.size();
        pending_.clear();
        return true;
    }
    if (!commit_pending()) {
        last_error_ = (may_reopen_ || persistent()) && !closed_
                          ? "not saved yet, kept to be saved later: " + problem_
                          : "not saved, kept for this run only: " + problem_;
        return false;
    }
    return true;
}

void SettingsStore::poll() {
    if (closed_ || memory_only_) return;
    const Clock::time_point now = clock();
    // Before the log test: a commit made here renews last_write_, so the idle checkpoint waits for
    // a real pause.
    if (held_since_ && now - *held_since_ >= kCoalesce) flush();
    if (log_pages() > kIdleCheckpointPages && now - last_write_ >= kIdleBeforeCheckpoint)
        checkpoint();
}

// Moves all of pending_ into the file and then into values_. On failure nothing is committed and
// pending_ is kept.
bool SettingsStore::commit_pending() {
    if (closed_) {
        set_problem({"the game has closed its save", "the game has closed its save"});
        return false;
    }
    if (!persistent() && !reopen()) return false;
    if (!still_the_opened_file() || !persistent()) return false;
    // Copied only now, because the steps above may change pending_: a merge can drop or alter
    // entries, and a remade file adds all committed ones. An empty batch passes through as a
    // success.
    const std::vector<std::pair<std::string, SaveValue>> batch(pending_.begin(), pending_.end());
    SaveFailure why;
    if (!db_->write(batch, &why)) {
        set_problem(describe(why));
        return false;
    }
    ++commits_;
    for (const auto& [key, value] : batch) {
        values_[key] = value;
        // A key written again before it was copied takes the newer number, so a copy of the older
        // commit does not clear it.
        if (copy_step_) uncopied_[key] = commits_;
    }
    last_write_ = clock();
    writes_ += batch.size();
    pending_.clear();
    if (db_->log_pages() > kForcedCheckpointPages) checkpoint();
    // After the maps are settled, so a callback that reads the store sees the committed state.
    if (on_commit) on_commit();
    if (!problem_.empty()) {
        problem_.clear();
        reason_.clear();
        report("the saved progress is written again; nothing was lost");
    }
    return true;
}

void SettingsStore::checkpoint() {
    if (db_) db_->checkpoint();
}

// Each failing flush comes through here, so the same problem is reported once until a commit
// clears it.
void SettingsStore::set_problem(const Problem& problem) {
    if (problem.full == problem_) return;
    problem_ = problem.full;
    reason_ = problem.brief;
    report("progress cannot be saved right now: " + problem_);
}

// Opening reports before a reporter can be set; those lines are delivered here in order. The
// exchange empties the queue, so the destructor does not print them again. An empty reporter
// leaves them queued.
void SettingsStore::set_reporter(std::function<void(const std::string&)> report) {
    reporter_ = std::move(report);
    if (!reporter_) return;
    for (const std::string& line : std::exchange(unreported_, {})) reporter_(line);
}

void SettingsStore::report(const std::string& message) {
    if (reporter_) {
        reporter_(message);
    } else {
        unreported_.push_back(message);
    }
}

}  // namespace qv
