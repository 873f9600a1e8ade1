#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

// The game's saved progress: named 32-bit integers and floats under case-sensitive keys, kept in
// one SQLite file. Every write is its own committed transaction (WAL, synchronous=FULL), so nothing
// acknowledged is lost when the process is killed or the power fails. Writes of the value already
// stored are skipped. The log is checkpointed only when asked (scene loads, exit), because SQLite's
// automatic checkpoint stalls a write for several milliseconds at unpredictable moments.
class SettingsStore {
public:
    // Opens (or creates) the save at `file`. A file that cannot be opened or fails its integrity
    // check is moved aside under a timestamped name, never deleted, and a fresh store is used;
    // `notice` then says what happened and where the old file went. If even a fresh file cannot be
    // made, the store keeps the progress of this run in memory only, and says so.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file,
                                               std::string* notice = nullptr);
    // A store that lives in memory only (tests, benchmarks).
    static std::unique_ptr<SettingsStore> in_memory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A missing key, or one holding the other type, reads 0 / 0.0.
    std::int32_t get_int(std::string_view key) const;
    float get_float(std::string_view key) const;
    bool has(std::string_view key) const;

    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);

    // Folds the write-ahead log into the main file; cheap when there is nothing to fold.
    void checkpoint();

    const std::filesystem::path& path() const { return path_; }
    bool persistent() const { return db_ != nullptr && !path_.empty(); }
    // Committed writes so far (skipped unchanged writes do not count).
    std::uint64_t write_count() const { return writes_; }

    // Where failed writes are reported (the engine points it at the debug log); stderr otherwise.
    std::function<void(const std::string&)> on_error;
    // Called after each committed write of the file: the browser copies the file to its own
    // storage then, since its file system lives in memory until it is synced.
    std::function<void()> on_commit;

private:
    struct Value {
        bool is_float = false;
        std::int32_t i = 0;
        float f = 0.0f;
        bool operator==(const Value& o) const;
    };

    SettingsStore() = default;
    bool init(const std::filesystem::path& file, std::string* error);
    void write(std::string_view key, const Value& value);
    void report(const std::string& message) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    std::uint64_t writes_ = 0;
};

}  // namespace qv
