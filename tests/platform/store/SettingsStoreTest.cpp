#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/StoreTestSupport.h"
#include "platform/store/SettingsStore.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qv-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "progress.db";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        return out;
    }
    fs::path dir, file;
};

TEST_F(SettingsStoreTest, ReopenShowsWhatWasWritten) {
    {
        auto s = SettingsStore::open(file);
        ASSERT_TRUE(s->persistent());
        s->set_int("Score", 1600);
        s->set_int("level16", 1);
        s->set_float("MusicVolume", 0.25f);
        s->set_int("Score", -7);  // replaced
    }
    auto s = SettingsStore::open(file);
    EXPECT_EQ(s->get_int("Score"), -7);
    EXPECT_EQ(s->get_int("level16"), 1);
    EXPECT_FLOAT_EQ(s->get_float("MusicVolume"), 0.25f);
}

TEST_F(SettingsStoreTest, MissingKeysReadZeroAndKeysAreCaseSensitive) {
    auto s = SettingsStore::open(file);
    EXPECT_EQ(s->get_int("Level"), 0);
    EXPECT_EQ(s->get_float("SoundVolume"), 0.0f);
    EXPECT_FALSE(s->has("SoundVolume"));
    s->set_int("Level", 7);
    s->set_int("level1", 1);
    EXPECT_EQ(s->get_int("Level"), 7);
    EXPECT_EQ(s->get_int("level"), 0);
    EXPECT_EQ(s->get_int("LEVEL1"), 0);
    EXPECT_TRUE(s->has("Level"));
    EXPECT_FALSE(s->has("level"));
    // An entry of the other type reads as missing would, but exists.
    s->set_float("MusicVolume", 0.7f);
    EXPECT_EQ(s->get_int("MusicVolume"), 0);
    EXPECT_TRUE(s->has("MusicVolume"));
}

TEST_F(SettingsStoreTest, UnchangedWritesAreSkipped) {
    auto s = SettingsStore::open(file);
    s->set_int("level10", 1);
    s->set_int("level10", 1);
    s->set_float("SoundVolume", 1.0f);
    s->set_float("SoundVolume", 1.0f);
    EXPECT_EQ(s->write_count(), 2u);
    s->set_int("level10", 2);
    EXPECT_EQ(s->write_count(), 3u);
}

// The browser copies the file to its storage from this hook, so by then the write must be in
// the file, and skipped writes must not cost a copy.
TEST_F(SettingsStoreTest, CommitHookRunsOnceTheWriteIsInTheFile) {
    auto s = SettingsStore::open(file);
    std::vector<std::int32_t> seen;
    // A reader of its own, past the lock this store holds.
    s->on_commit = [&] { seen.push_back(SettingsStore::open(file, nullptr, {})->get_int("Score")); };
    s->set_int("Score", 100);
    s->set_int("Score", 100);
    s->set_int("Score", 250);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{100, 250}));
}

TEST_F(SettingsStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
    int ack[2];
    ASSERT_EQ(::pipe(ack), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ack[0]);
        auto s = SettingsStore::open(file);
        for (int i = 1;; ++i) {
            s->set_int("Score", i);
            s->set_int("level" + std::to_string(i % 25 + 1), i);
            if (::write(ack[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(ack[1]);
    int last = 0;
    for (int got = 0; got < 300;) {
        int i = 0;
        if (::read(ack[0], &i, sizeof i) != sizeof i) break;
        last = i;
        ++got;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Acknowledgements still in the pipe were written too; read them all.
    for (int i = 0; ::read(ack[0], &i, sizeof i) == sizeof i;) last = i;
    ::close(ack[0]);
    ASSERT_GE(last, 300);

    auto s = SettingsStore::open(file);
    EXPECT_GE(s->get_int("Score"), last);
    EXPECT_LE(s->get_int("Score"), last + 1);  // at most one write past the last acknowledgement
    EXPECT_GE(s->get_int("level" + std::to_string(last % 25 + 1)), last);
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndFreshStoreWorks) {
    {
        std::ofstream junk(file, std::ios::binary);
        for (int i = 0; i < 4096; ++i) junk.put(static_cast<char>((i * 7919) & 0xff));
    }
    const auto size_before = fs::file_size(file);
    std::string notice;
    auto s = SettingsStore::open(file, &notice);
    ASSERT_TRUE(s->persistent());
    EXPECT_NE(notice.find("could not be read"), std::string::npos) << notice;
    EXPECT_EQ(s->get_int("Score"), 0);
    s->set_int("Score", 100);

    // The broken file is kept, byte for byte, under a timestamped name.
    bool kept = false;
    for (const auto& name : files()) {
        if (name.string().rfind("progress.db.broken-", 0) == 0 &&
            name.string().find("-wal") == std::string::npos) {
            kept = true;
            EXPECT_EQ(fs::file_size(dir / name), size_before);
            EXPECT_NE(notice.find(name.string()), std::string::npos);
        }
    }
    EXPECT_TRUE(kept);
    s.reset();
    EXPECT_EQ(SettingsStore::open(file)->get_int("Score"), 100);
}

TEST_F(SettingsStoreTest, UnwritableFolderKeepsProgressInMemory) {
    std::ofstream(dir / "not-a-folder") << "x";
    std::string notice;
    auto s = SettingsStore::open(dir / "not-a-folder" / "progress.db", &notice);
    EXPECT_FALSE(s->persistent());
    EXPECT_NE(notice.find("this run only"), std::string::npos);
    s->set_int("Score", 5);
    EXPECT_EQ(s->get_int("Score"), 5);
}

// A NUL byte would end the key when it is read back: "Score\0x" would come back as "Score".
TEST_F(SettingsStoreTest, KeyWithANulByteIsRefused) {
    auto s = SettingsStore::open(file);
    ASSERT_TRUE(s->set_int("Score", 100));
    const std::string nul_key("Score\0x", 7);
    EXPECT_FALSE(s->set_int(nul_key, 5));
    EXPECT_NE(s->last_error().find("NUL"), std::string::npos);
    EXPECT_FALSE(s->set_float(nul_key, 5.0f));
    EXPECT_FALSE(s->has(nul_key));
    EXPECT_EQ(s->pending_count(), 0u);
    s.reset();
    EXPECT_EQ(SettingsStore::open(file)->get_int("Score"), 100);
}

// Rows the game could not have written read as missing (so as the key's default) and are
// reported once each, instead of being cut down to 32 bits.
TEST_F(SettingsStoreTest, StoredValuesThatAreNotEntriesReadAsMissing) {
    SettingsStore::open(file).reset();  // makes the table
    test::RawConnection raw(file);
    ASSERT_TRUE(
        raw.exec("INSERT INTO entries VALUES"
                 " ('level2', 0, 1099511627777, 0),"             // 2^40+1 would read as 1
                 " ('Score', 0, 'lots', 0),"                     // text where an integer belongs
                 " ('Car', 0, 2.5, 0),"                          // a real where an integer belongs
                 " ('MusicVolume', 1, 0, 1e300),"                // beyond a 32-bit float
                 " ('SoundVolume', 7, 0, 0.5),"                  // neither integer nor float
                 " (CAST(X'53636F7265007A' AS TEXT), 0, 9, 0),"  // \"Score\\0z\"
                 " ('level1', 0, 1, 0),"                         // fine
                 " ('level4', 0, -2147483648, 0)"));             // fine: the lowest 32-bit value
    std::vector<std::string> lines;
    auto s = SettingsStore::open(file);
    s->set_reporter([&lines](const std::string& l) { lines.push_back(l); });
    struct Row {
        const char* key;
        bool present;
        std::int32_t value;
    };
    for (const Row& r : {Row{"level2", false, 0}, Row{"Score", false, 0}, Row{"Car", false, 0},
                         Row{"level1", true, 1}, Row{"level4", true, -2147483647 - 1}}) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(s->has(r.key), r.present);
        EXPECT_EQ(s->get_int(r.key), r.value);
    }
    EXPECT_FALSE(s->has("MusicVolume"));
    EXPECT_EQ(s->get_float("MusicVolume"), 0.0f);
    EXPECT_FALSE(s->has("SoundVolume"));
    ASSERT_EQ(lines.size(), 6u);
    for (const char* key : {"level2", "Score", "Car", "MusicVolume", "SoundVolume", "Score\\0z"}) {
        bool named = false;
        for (const std::string& l : lines)
            named |= l.find(std::string("\"") + key + "\"") != std::string::npos;
        EXPECT_TRUE(named) << key;
    }
    // Written again, the entry is whole.
    EXPECT_TRUE(s->set_int("level2", 1));
    s.reset();
    EXPECT_EQ(SettingsStore::open(file)->get_int("level2"), 1);
}

// Files the game did not leave: a key stored as a BLOB (which would hide the real key of the
// same bytes), an empty file, a save that is a symbolic link.
TEST_F(SettingsStoreTest, SavesTheGameCouldNotHaveLeftAreToldApart) {
    {
        auto s = SettingsStore::open(file);
        ASSERT_TRUE(s->set_int("Score", 1000));
        EXPECT_GT(fs::file_size(file), 0u);  // a save the game made is never empty
    }
    {
        test::RawConnection raw(file);
        ASSERT_TRUE(raw.exec("INSERT INTO entries VALUES (CAST('Score' AS BLOB), 0, 5, 0)"));
    }
    std::vector<std::string> lines;
    {
        std::string notice;
        auto s = SettingsStore::open(file, &notice);
        s->set_reporter([&lines](const std::string& l) { lines.push_back(l); });
        EXPECT_EQ(s->get_int("Score"), 1000);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("not plain text"), std::string::npos) << lines[0];
    }

    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(file).close();
    {
        std::string notice;
        auto s = SettingsStore::open(file, &notice);
        EXPECT_NE(notice.find("could not be read (the file is empty)"), std::string::npos)
            << notice;
        EXPECT_NE(notice.find("moved to"), std::string::npos) << notice;
        EXPECT_TRUE(s->persistent());
    }

    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "target.db";
    SettingsStore::open(target, nullptr, nullptr)->set_int("Score", 42);
    fs::create_symlink(target, file);
    {
        std::string notice;
        auto s = SettingsStore::open(file, &notice);
        EXPECT_NE(notice.find("symbolic link"), std::string::npos) << notice;
        EXPECT_FALSE(s->set_int("Score", 7));
        EXPECT_NE(s->last_error().find("symbolic link"), std::string::npos) << s->last_error();
    }
    EXPECT_EQ(SettingsStore::open(target, nullptr, nullptr)->get_int("Score"), 42);
    EXPECT_TRUE(fs::is_symlink(file));
}

// The write-ahead log stays small whatever is written: a slider's drag is a few commits, a long
// run of writes is folded in, and nothing is left after the save closes.
TEST_F(SettingsStoreTest, TheLogStaysSmall) {
    fs::path wal = file;
    wal += "-wal";
    auto s = SettingsStore::open(file);
    auto now = SettingsStore::Clock::now();
    s->clock = [&now] { return now; };

    // 3000 slider steps 10 ms apart: about one commit each quarter second.
    const std::uint64_t before = s->write_count();
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(s->set_float_soon("MusicVolume", static_cast<float>(i % 100) / 100.0f));
        now += std::chrono::milliseconds(10);
        s->poll();
    }
    EXPECT_LE(s->write_count() - before, 3000u * 10 / 250 + 1);
    EXPECT_FALSE(s->pending("MusicVolume"));
    EXPECT_EQ(s->get_float("MusicVolume"), 0.99f);

    // 5000 commits with no pause: the log is emptied before it reaches 4 MB...
    std::uintmax_t largest = 0;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(s->set_int("Score", i));
        largest = std::max(largest, fs::file_size(wal));
    }
    EXPECT_LT(largest, 4u << 20);
    // ...and once writes pause, a log past 1 MB is emptied.
    now += std::chrono::seconds(2);
    s->poll();
    EXPECT_LT(fs::file_size(wal), 1u << 20);
    s.reset();
    EXPECT_FALSE(fs::exists(wal));
    EXPECT_EQ(SettingsStore::open(file)->get_int("Score"), 4999);
}

}  // namespace
}  // namespace qv
