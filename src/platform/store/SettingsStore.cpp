#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace qv {

namespace {

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error) *error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Moves a broken save (and its log files) aside; returns the new name of the main file.
std::filesystem::path move_aside(const std::filesystem::path& file) {
    const std::string suffix = ".broken-" + timestamp();
    std::filesystem::path target = file;
    target += suffix;
    for (int n = 1; std::filesystem::exists(target); ++n) {
        target = file;
        target += suffix + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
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

}  // namespace

bool SettingsStore::Value::operator==(const Value& o) const {
    if (is_float != o.is_float) return false;
    return is_float ? std::memcmp(&f, &o.f, sizeof f) == 0 : i == o.i;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file,
                                                   std::string* notice) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    std::unique_ptr<SettingsStore> store(new SettingsStore());
    std::string error;
    if (store->init(file, &error)) return store;

    std::string message;
    store.reset(new SettingsStore());
    if (std::filesystem::exists(file, ec)) {
        const std::filesystem::path aside = move_aside(file);
        message = "The saved progress in " + file.string() + " could not be read (" + error +
                  "); it was moved to " + aside.string() + " and the game starts afresh.";
        std::string again;
        if (!store->init(file, &again)) {
            message += " A new save could not be made either (" + again +
                       "); progress is kept for this run only.";
            store.reset(new SettingsStore());
        }
    } else {
        message = "The saved progress in " + file.string() + " could not be opened (" + error +
                  "); progress is kept for this run only.";
    }
    if (notice) *notice = message;
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::in_memory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

bool SettingsStore::init(const std::filesystem::path& file, std::string* error) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        *error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    bool ok = exec(db_, "PRAGMA journal_mode=WAL", error) &&
              exec(db_, "PRAGMA synchronous=FULL", error) &&
              exec(db_, "PRAGMA wal_autocheckpoint=0", error);
    if (ok) {
        sqlite3_stmt* check = nullptr;
        ok = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &check, nullptr) ==
                 SQLITE_OK &&
             sqlite3_step(check) == SQLITE_ROW;
        if (ok) {
            const char* result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            if (!result || std::strcmp(result, "ok") != 0) {
                ok = false;
                *error = std::string("integrity check failed: ") + (result ? result : "?");
            }
        } else {
            *error = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(check);
    }
    ok = ok && exec(db_,
                    "CREATE TABLE IF NOT EXISTS entries("
                    " key TEXT PRIMARY KEY NOT NULL,"
                    " is_float INTEGER NOT NULL,"
                    " ivalue INTEGER NOT NULL DEFAULT 0,"
                    " fvalue REAL NOT NULL DEFAULT 0) WITHOUT ROWID",
                    error);
    if (ok) {
        sqlite3_stmt* all = nullptr;
        ok = sqlite3_prepare_v2(db_, "SELECT key, is_float, ivalue, fvalue FROM entries", -1, &all,
                                nullptr) == SQLITE_OK;
        int rc = SQLITE_ROW;
        while (ok && (rc = sqlite3_step(all)) == SQLITE_ROW) {
            Value v;
            v.is_float = sqlite3_column_int(all, 1) != 0;
            v.i = static_cast<std::int32_t>(sqlite3_column_int64(all, 2));
            v.f = static_cast<float>(sqlite3_column_double(all, 3));
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            if (key) values_[key] = v;
        }
        if (!ok || rc != SQLITE_DONE) {
            ok = false;
            *error = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(all);
    }
    ok = ok && sqlite3_prepare_v2(db_,
                                  "INSERT INTO entries(key, is_float, ivalue, fvalue) "
                                  "VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE SET "
                                  "is_float = excluded.is_float, ivalue = excluded.ivalue, "
                                  "fvalue = excluded.fvalue",
                                  -1, &upsert_, nullptr) == SQLITE_OK;
    if (!ok) {
        if (error->empty()) *error = sqlite3_errmsg(db_);
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
        values_.clear();
        return false;
    }
    path_ = file;
    return true;
}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(upsert_);
    if (db_) {
        checkpoint();
        sqlite3_close(db_);
    }
}

std::int32_t SettingsStore::get_int(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.is_float ? it->second.i : 0;
}

float SettingsStore::get_float(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.is_float ? it->second.f : 0.0f;
}

bool SettingsStore::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::set_int(std::string_view key, std::int32_t value) {
    Value v;
    v.i = value;
    write(key, v);
}

void SettingsStore::set_float(std::string_view key, float value) {
    Value v;
    v.is_float = true;
    v.f = value;
    write(key, v);
}

void SettingsStore::write(std::string_view key, const Value& value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    if (!upsert_) {
        ++writes_;
        return;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, value.is_float ? 1 : 0);
    sqlite3_bind_int64(upsert_, 3, value.is_float ? 0 : value.i);
    sqlite3_bind_double(upsert_, 4, value.is_float ? static_cast<double>(value.f) : 0.0);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) {
        // The value stays in effect for this run; the player keeps playing.
        report("could not save \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
        return;
    }
    ++writes_;
    if (on_commit) on_commit();
}

void SettingsStore::checkpoint() {
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SettingsStore::report(const std::string& message) const {
    if (on_error) {
        on_error(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

}  // namespace qv
