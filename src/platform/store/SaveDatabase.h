#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

// One saved entry: a 32-bit integer or a 32-bit float.
struct SaveValue {
    bool is_float = false;
    std::int32_t i = 0;
    float f = 0.0f;
    bool operator==(const SaveValue& o) const;
};

using SaveEntries = std::map<std::string, SaveValue, std::less<>>;

// Why SQLite refused: its result code and message. Only a file that is not a database, or one
// that SQLite finds corrupt, is broken; a full disk, a lock or a read-only folder passes.
struct SaveFailure {
    int code = 0;  // SQLite primary result code
    std::string message;
    bool broken() const;
};

// The SQLite side of the save: the file in WAL mode, its check, its rows and the committed write.
class SaveDatabase {
public:
    // Opens `file` for writing (WAL, synchronous=FULL, no automatic checkpoint, the log cut back
    // to 1 MB when reused), never through a symbolic link, checks it with
    // quick_check and reads every entry into `entries`. A row that is not a valid entry (a key
    // with a NUL byte, a value of the wrong type or outside the 32-bit range) is left out and
    // described in `rejected`, so it reads as missing. Null on failure, with `why` filled in; an
    // empty file is broken.
    static std::unique_ptr<SaveDatabase> open(const std::filesystem::path& file,
                                              SaveEntries& entries,
                                              std::vector<std::string>& rejected, SaveFailure* why);
    // Reads what can be read without writing anything (a full disk, a read-only folder). The
    // result cannot write.
    static std::unique_ptr<SaveDatabase> open_to_read(const std::filesystem::path& file,
                                                      SaveEntries& entries,
                                                      std::vector<std::string>& rejected,
                                                      SaveFailure* why);

    ~SaveDatabase();
    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    bool writable() const { return upsert_ != nullptr; }
    // Writes all of `batch` in one committed transaction, or nothing; true once it is durable.
    bool write(const std::vector<std::pair<std::string, SaveValue>>& batch, SaveFailure* why);
    // Folds the write-ahead log into the main file and empties it.
    void checkpoint();
    // Pages in the write-ahead log since it was last emptied (4 kB each).
    int log_pages() const { return log_pages_; }

private:
    SaveDatabase() = default;
    bool read_all(SaveEntries& entries, std::vector<std::string>& rejected, SaveFailure* why);
    bool check(SaveFailure* why);
    SaveFailure failure() const;
    static int count_log_pages(void* self, sqlite3*, const char*, int pages);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int log_pages_ = 0;
};

}  // namespace qv
