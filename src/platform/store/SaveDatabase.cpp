#include "platform/store/SaveDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace qv {

namespace {

// Long enough for another reader's checkpoint or a backup tool's copy to finish, short enough
// that a frame never hangs long (ms).
constexpr int kBusyTimeoutMs = 200;

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A path as an SQLite URI ("file:" + the path with the URI's own characters escaped).
std::string file_uri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        // These characters become '%' and two hex digits: '#' is 0x23, so it turns into "%23".
        // Left alone, '?' or '#' would end the path early and '%' would be taken for the start of
        // an escape.
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(c >> 4) & 0xf];
            uri += hex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// A log that a checkpoint has emptied is cut back to this size when it is next reused, so a
// burst of writes leaves no large file behind.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=1048576";

// SQLite takes a file of no bytes for a new, empty database. The game never leaves one (its first
// statement writes the header), so an empty save is a damaged one and is said to be broken.
bool empty_file(const std::filesystem::path& file, SaveFailure* why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != 0 ||
        ec)
        return false;
    why->code = SQLITE_NOTADB;
    why->message = "the file is empty";
    return true;
}

std::string quoted(const std::string& key) {
    std::string out = "\"";
    // A NUL byte is written as the two characters \0, because the raw byte would cut the line
    // short wherever it is printed as a C string.
    for (const char c : key) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out + "\"";
}

}  // namespace

// Compares only the member that is_float selects. Floats are compared by their bytes, so 0.0f and
// -0.0f count as different values although == would call them equal.
bool SaveValue::operator==(const SaveValue& o) const {
    if (is_float != o.is_float) return false;
    return is_float ? std::memcmp(&f, &o.f, sizeof f) == 0 : i == o.i;
}

bool SaveFailure::broken() const {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

SaveFailure SaveDatabase::failure() const {
    SaveFailure f;
    // The low byte is the primary code: SQLITE_IOERR_READ (266) becomes SQLITE_IOERR (10).
    // broken() and the callers compare against primary codes, which an extended one would not
    // match. A null handle means SQLite could not allocate the connection.
    f.code = db_ ? (sqlite3_errcode(db_) & 0xff) : SQLITE_NOMEM;
    f.message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return f;
}

std::unique_ptr<SaveDatabase> SaveDatabase::open(const std::filesystem::path& file,
                                                 SaveEntries& entries,
                                                 std::vector<std::string>& rejected,
                                                 SaveFailure* why) {
    if (empty_file(file, why)) return nullptr;
    std::unique_ptr<SaveDatabase> d(new SaveDatabase());
    const int rc = sqlite3_open_v2(
        file.c_str(), &d->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    if (rc != SQLITE_OK) {
        *why = d->failure();
        return nullptr;
    }
    sqlite3_busy_timeout(d->db_, kBusyTimeoutMs);
    if (!exec(d->db_, "PRAGMA journal_mode=WAL") || !exec(d->db_, "PRAGMA synchronous=FULL") ||
        !exec(d->db_, "PRAGMA wal_autocheckpoint=0") ||
        !exec(d->db_, kJournalSizeLimit) || !d->check(why)) {
        if (why->message.empty()) *why = d->failure();
        return nullptr;
    }
    // After the pragmas: wal_autocheckpoint sets a hook of its own in this place.
    sqlite3_wal_hook(d->db_, &SaveDatabase::count_log_pages, d.get());
    if (!exec(d->db_,
              "CREATE TABLE IF NOT EXISTS entries("
              " key TEXT PRIMARY KEY NOT NULL,"
              " is_float INTEGER NOT NULL,"
              " ivalue INTEGER NOT NULL DEFAULT 0,"
              " fvalue REAL NOT NULL DEFAULT 0) WITHOUT ROWID")) {
        *why = d->failure();
        return nullptr;
    }
    if (!d->read_all(entries, rejected, why)) return nullptr;
    if (sqlite3_prepare_v2(d->db_,
                           "INSERT INTO entries(key, is_float, ivalue, fvalue) "
                           "VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE SET "
                           "is_float = excluded.is_float, ivalue = excluded.ivalue, "
                           "fvalue = excluded.fvalue",
                           -1, &d->upsert_, nullptr) != SQLITE_OK) {
        *why = d->failure();
        return nullptr;
    }
    return d;
}

std::unique_ptr<SaveDatabase> SaveDatabase::open_to_read(const std::filesystem::path& file,
                                                         SaveEntries& entries,
                                                         std::vector<std::string>& rejected,
                                                         SaveFailure* why) {
    if (empty_file(file, why)) return nullptr;
    auto attempt = [&](const std::string& name, int flags) -> std::unique_ptr<SaveDatabase> {
        std::unique_ptr<SaveDatabase> d(new SaveDatabase());
        flags |= SQLITE_OPEN_NOFOLLOW;
        if (sqlite3_open_v2(name.c_str(), &d->db_, flags, nullptr) != SQLITE_OK) {
            *why = d->failure();
            return nullptr;
        }
        sqlite3_busy_timeout(d->db_, kBusyTimeoutMs);
        SaveEntries read;
        std::vector<std::string> bad;
        if (!d->check(why) || !d->read_all(read, bad, why)) return nullptr;
        entries = std::move(read);
        rejected = std::move(bad);
        return d;
    };
    std::unique_ptr<SaveDatabase> d = attempt(file.string(), SQLITE_OPEN_READONLY);
    if (d || why->broken()) return d;
    // A read-only reader still wants the -shm file. Without an unfinished log, the main file alone
    // holds everything, and it can be read as a file that nothing changes.
    std::filesystem::path wal = file;
    wal += "-wal";
    std::error_code ec;
    if (std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0) return nullptr;
    const SaveFailure first = *why;
    d = attempt(file_uri(file, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!d && !why->broken()) *why = first;
    return d;
}

SaveDatabase::~SaveDatabase() {
    // The statement goes first: sqlite3_close() refuses to close a connection that still has one.
    // Both calls accept null, so a half-opened object can be destroyed too.
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

bool SaveDatabase::check(SaveFailure* why) {
    sqlite3_stmt* q = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &q, nullptr) == SQLITE_OK &&
              sqlite3_step(q) == SQLITE_ROW;
    if (!ok) {
        *why = failure();
    } else {
        const char* result = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        if (!result || std::strcmp(result, "ok") != 0) {
            ok = false;
            // The query itself succeeds on a damaged file and returns the damage as text, so
            // SQLite's own code shows no error. Setting the code by hand makes broken() answer
            // true.
            why->code = SQLITE_CORRUPT;
            why->message = std::string("quick_check failed: ") + (result ? result : "?");
        }
    }
    sqlite3_finalize(q);
    return ok;
}

bool SaveDatabase::read_all(SaveEntries& entries, std::vector<std::string>& rejected,
                            SaveFailure* why) {
    sqlite3_stmt* q = nullptr;
    // A file made before its first write may not have the table yet: it holds nothing.
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'entries'", -1, &q,
                           nullptr) != SQLITE_OK ||
        sqlite3_step(q) != SQLITE_ROW) {
        *why = failure();
        sqlite3_finalize(q);
        return false;
    }
    const bool has_table = sqlite3_column_int(q, 0) > 0;
    sqlite3_finalize(q);
    if (!has_table) return true;

    if (sqlite3_prepare_v2(db_, "SELECT key, is_float, ivalue, fvalue FROM entries", -1, &q,
                           nullptr) != SQLITE_OK) {
        *why = failure();
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        // The key's type first: reading it as text converts a BLOB in place, after which it
        // would pass for text and hide the real key of the same bytes.
        const bool text_key = sqlite3_column_type(q, 0) == SQLITE_TEXT;
        // Keys are read with their length, so a NUL byte inside one cannot make it another key.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        const std::string key(text ? text : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(q, 0)));
        const sqlite3_int64 kind = sqlite3_column_int64(q, 1);
        const int itype = sqlite3_column_type(q, 2);
        const int ftype = sqlite3_column_type(q, 3);
        const sqlite3_int64 i = sqlite3_column_int64(q, 2);
        const double f = sqlite3_column_double(q, 3);
        SaveValue v;
        v.is_float = kind == 1;
        std::string problem;
        if (!text_key || key.find('\0') != std::string::npos) {
            problem = "has a key that is not plain text";
        } else if (kind != 0 && kind != 1) {
            problem = "is neither an integer nor a float";
        } else if (!v.is_float && itype != SQLITE_INTEGER) {
            problem = "holds no integer";
        } else if (!v.is_float && (i < std::numeric_limits<std::int32_t>::min() ||
                                   i > std::numeric_limits<std::int32_t>::max())) {
            problem = "holds " + std::to_string(i) + ", outside the 32-bit range";
        } else if (v.is_float && ftype != SQLITE_FLOAT && ftype != SQLITE_INTEGER) {
            problem = "holds no number";
        } else if (v.is_float &&
                   !(std::isfinite(f) && std::abs(f) <= std::numeric_limits<float>::max())) {
            problem = "holds a number outside the 32-bit float range";
        }
        if (!problem.empty()) {
            rejected.push_back("saved entry " + quoted(key) + " " + problem +
                               "; it reads as missing until it is written again");
            continue;
        }
        v.i = v.is_float ? 0 : static_cast<std::int32_t>(i);
        v.f = v.is_float ? static_cast<float>(f) : 0.0f;
        entries[key] = v;
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) {
        *why = failure();
        return false;
    }
    return true;
}

bool SaveDatabase::write(const std::vector<std::pair<std::string, SaveValue>>& batch,
                         SaveFailure* why) {
    if (!upsert_) {
        why->code = SQLITE_READONLY;
        why->message = "the save is open for reading only";
        return false;
    }
    // A single statement is its own transaction in SQLite, so only larger batches need BEGIN and
    // COMMIT. IMMEDIATE takes the write lock up front: a busy file refuses before a row is
    // written.
    const bool several = batch.size() > 1;
    if (several && !exec(db_, "BEGIN IMMEDIATE")) {
        *why = failure();
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : batch) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert_, 2, value.is_float ? 1 : 0);
        sqlite3_bind_int64(upsert_, 3, value.is_float ? 0 : value.i);
        sqlite3_bind_double(upsert_, 4, value.is_float ? static_cast<double>(value.f) : 0.0);
        ok = sqlite3_step(upsert_) == SQLITE_DONE;
        if (!ok) *why = failure();
        // A stepped statement cannot be bound again until it is reset, so this runs after a
        // failure too and leaves the statement ready for the next batch.
        sqlite3_reset(upsert_);
        if (!ok) break;
    }
    if (ok && several && !exec(db_, "COMMIT")) {
        ok = false;
        *why = failure();
    }
    // Some errors, a full disk among them, can make SQLite roll back by itself. Autocommit is then
    // on again and there is no transaction left to undo.
    if (!ok && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    return ok;
}

void SaveDatabase::checkpoint() {
    if (!upsert_) return;
    // TRUNCATE leaves an empty log, which also lets a reader without write access read the main
    // file alone; when another connection is reading, the log is at least folded in (busy).
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
        SQLITE_OK)
        log_pages_ = 0;
}

int SaveDatabase::count_log_pages(void* self, sqlite3*, const char*, int pages) {
    static_cast<SaveDatabase*>(self)->log_pages_ = pages;
    return SQLITE_OK;
}

}  // namespace qv
