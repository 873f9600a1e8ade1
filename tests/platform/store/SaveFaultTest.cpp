// The save under the troubles a player's machine can have: a full disk, a read-only folder, a
// file another program holds, a second game on the same folder, a write that fails and is retried.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/store/SettingsStore.h"
#include "support/SmallDisk.h"
#include "support/StoreTestSupport.h"

namespace qv {
namespace {

using test::RawConnection;
using test::SmallDisk;
namespace fs = std::filesystem;

class SaveFaultTest : public test::SaveFolderTest {
protected:
    void write_save(int score) {
        auto s = SettingsStore::open(file);
        ASSERT_TRUE(s->persistent());
        ASSERT_TRUE(s->set_int("Score", score));
        ASSERT_TRUE(s->set_int("level3", 1));
    }
    std::int32_t score_on_disk() { return SettingsStore::open(file)->get_int("Score"); }
};

#define MOUNT_OR_SKIP(disk)                                                                    \
    do {                                                                                       \
        const std::string why_ = (disk).mount(dir, 512);                                       \
        if (!why_.empty()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << why_ << ")"; \
    } while (0)

// Each trouble at start-up keeps a healthy save where it is, plays on from it, says why it cannot
// save, and commits what was held back once the trouble is gone.
TEST_F(SaveFaultTest, TroubleAtStartUpKeepsTheSaveAndCatchesUpLater) {
    struct Case {
        const char* name;
        const char* reason;  // in the notice
        std::function<void(SmallDisk&)> cause, lift;
    };
    const Case cases[] = {
        {"full disk", "disk is full", [](SmallDisk& d) { d.fill(); },
         [](SmallDisk& d) { d.unfill(); }},
        {"read-only folder", "read-only", [](SmallDisk& d) { ASSERT_TRUE(d.set_read_only(true)); },
         [](SmallDisk& d) { ASSERT_TRUE(d.set_read_only(false)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk;
        MOUNT_OR_SKIP(disk);
        write_save(1234);
        c.cause(disk);

        std::string notice;
        auto s = SettingsStore::open(file, &notice);
        EXPECT_NE(notice.find("cannot be saved right now"), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
        EXPECT_FALSE(has_file_starting("progress.db.broken")) << notice;
        EXPECT_EQ(s->get_int("Score"), 1234);
        EXPECT_EQ(s->get_int("level3"), 1);

        EXPECT_FALSE(s->set_int("Score", 2000));
        EXPECT_EQ(s->get_int("Score"), 2000);
        EXPECT_NE(s->problem().find(c.reason), std::string::npos) << s->problem();

        c.lift(disk);
        EXPECT_TRUE(s->flush()) << s->problem();
        EXPECT_TRUE(s->problem().empty());
        s.reset();
        EXPECT_EQ(score_on_disk(), 2000);
        EXPECT_EQ(SettingsStore::open(file)->get_int("level3"), 1);
        disk.unfill();
    }
}

// A disk that fills during play: the write is refused, held, not skipped when made again, and
// committed at the next write once there is room.
TEST_F(SaveFaultTest, WriteOnAFullDiskStaysPendingUntilThereIsRoom) {
    SmallDisk disk;
    MOUNT_OR_SKIP(disk);
    auto s = SettingsStore::open(file);
    ASSERT_TRUE(s->set_int("Score", 100));
    disk.fill();
    EXPECT_FALSE(s->set_int("Score", 700));
    EXPECT_NE(s->last_error().find("disk is full"), std::string::npos) << s->last_error();
    EXPECT_FALSE(s->set_int("Score", 700));  // the same write again is still not on disk
    EXPECT_TRUE(s->pending("Score"));
    EXPECT_EQ(s->get_int("Score"), 700);

    disk.unfill();
    EXPECT_TRUE(s->set_int("level1", 1));
    EXPECT_EQ(s->pending_count(), 0u);
    s.reset();
    EXPECT_EQ(score_on_disk(), 700);
}

// A broken save that cannot be moved (its folder is read-only) is left alone and never said to be
// moved; nothing fresh is written over it.
TEST_F(SaveFaultTest, BrokenSaveThatCannotBeMovedIsLeftAndNotSaidMoved) {
    SmallDisk disk;
    MOUNT_OR_SKIP(disk);
    std::ofstream(file, std::ios::binary) << std::string(3000, 'x');
    ASSERT_TRUE(disk.set_read_only(true));
    std::string notice;
    auto s = SettingsStore::open(file, &notice);
    EXPECT_NE(notice.find("could not be moved aside"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("moved to"), std::string::npos) << notice;
    EXPECT_FALSE(s->set_int("Score", 5));
    EXPECT_EQ(s->get_int("Score"), 5);  // played on in memory
    ASSERT_TRUE(disk.set_read_only(false));
    s.reset();
    EXPECT_EQ(fs::file_size(file), 3000u);
    EXPECT_FALSE(has_file_starting("progress.db.broken"));
}

// Only what SQLite calls broken is moved aside; a file another program holds is kept.
TEST_F(SaveFaultTest, OnlyABrokenSaveIsMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& f) {
             std::ofstream(f, std::ios::binary) << std::string(4096, '\x5a');
         }},
        {"damaged pages",
         [](const fs::path& f) {
             {
                 auto s = SettingsStore::open(f);
                 for (int i = 0; i < 400; ++i) s->set_int("key" + std::to_string(i), i);
             }
             // Every page but the first loses its header: a database whose tables are garbage.
             const auto size = fs::file_size(f);
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             for (std::uintmax_t page = 4096; page < size; page += 4096) {
                 io.seekp(static_cast<std::streamoff>(page));
                 io << std::string(12, '\xff');
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.spoil(file);
        std::string notice;
        auto s = SettingsStore::open(file, &notice);
        EXPECT_TRUE(has_file_starting("progress.db.broken")) << notice;
        EXPECT_NE(notice.find("moved to"), std::string::npos) << notice;
        EXPECT_TRUE(s->persistent());
    }
}

TEST_F(SaveFaultTest, SaveHeldByAnotherProgramIsKept) {
    write_save(1234);
    auto other = std::make_unique<RawConnection>(file);
    ASSERT_TRUE(
        other->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                    "UPDATE entries SET ivalue = ivalue WHERE key = 'Score'"));
    std::string notice;
    auto s = SettingsStore::open(file, &notice);
    EXPECT_NE(notice.find("another program is holding the save file"), std::string::npos) << notice;
    EXPECT_FALSE(has_file_starting("progress.db.broken"));
    EXPECT_EQ(s->get_int("Score"), 1234);
    other.reset();
    EXPECT_TRUE(s->set_int("Score", 1500)) << s->last_error();
    s.reset();
    EXPECT_EQ(score_on_disk(), 1500);
}

// A write that another program's lock holds up is refused, retried and, once the lock goes,
// committed; a value set back to what is on disk needs no retry.
TEST_F(SaveFaultTest, FailedWriteIsRetriedNotSkipped) {
    auto s = SettingsStore::open(file);
    ASSERT_TRUE(s->set_int("Score", 100));
    {
        RawConnection other(file);
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        EXPECT_FALSE(s->set_int("Score", 700));
        EXPECT_NE(s->last_error().find("not saved yet"), std::string::npos) << s->last_error();
        EXPECT_FALSE(s->set_int("Score", 700));  // not taken for unchanged
        EXPECT_TRUE(s->pending("Score"));
        EXPECT_EQ(s->get_int("Score"), 700);
        ASSERT_TRUE(other.exec("ROLLBACK"));
    }
    EXPECT_TRUE(s->set_int("level2", 1));  // the next write takes the held one along
    EXPECT_EQ(s->pending_count(), 0u);
    s.reset();
    EXPECT_EQ(score_on_disk(), 700);
    EXPECT_EQ(SettingsStore::open(file)->get_int("level2"), 1);
}

// The last chance is the end of the game: what is still pending is written then.
TEST_F(SaveFaultTest, PendingWriteIsSavedOnExit) {
    auto s = SettingsStore::open(file);
    {
        RawConnection other(file);
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        EXPECT_FALSE(s->set_int("Score", 700));
        ASSERT_TRUE(other.exec("ROLLBACK"));
    }
    s.reset();
    EXPECT_EQ(score_on_disk(), 700);
}

// A lock another program holds only for a moment is waited out instead of failing the write.
TEST_F(SaveFaultTest, ShortLockIsWaitedOut) {
    auto s = SettingsStore::open(file);
    ASSERT_TRUE(s->set_int("Score", 100));
    RawConnection other(file);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        other.exec("COMMIT");
    });
    const bool saved = s->set_int("Score", 200);
    release.join();
    EXPECT_TRUE(saved) << s->last_error();
    EXPECT_EQ(s->pending_count(), 0u);
}

TEST_F(SaveFaultTest, ValueSetBackToWhatIsOnDiskNeedsNoRetry) {
    auto s = SettingsStore::open(file);
    ASSERT_TRUE(s->set_int("Score", 100));
    RawConnection other(file);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    EXPECT_FALSE(s->set_int("Score", 700));
    EXPECT_TRUE(s->set_int("Score", 100));
    EXPECT_EQ(s->pending_count(), 0u);
}

// One game per save: the second finds it taken, says so and leaves the file alone; the claim
// ends with the first game.
TEST_F(SaveFaultTest, SecondGameFindsTheSaveTaken) {
    auto first = SettingsStore::open(file);
    ASSERT_TRUE(first->set_int("Score", 300));
    {
        std::string notice;
        auto second = SettingsStore::open(file, &notice);
        EXPECT_NE(notice.find("Another Quorvale game is already using"), std::string::npos)
            << notice;
        EXPECT_FALSE(second->persistent());
        EXPECT_EQ(second->get_int("Score"), 0);  // it never read the file
        EXPECT_FALSE(second->set_int("Score", 5));
        EXPECT_EQ(second->last_error(),
                  "not saved, kept for this run only: another Quorvale game is using the saved "
                  "progress in " +
                      dir.string());
    }
    ASSERT_TRUE(first->set_int("level1", 1));
    first.reset();
    auto third = SettingsStore::open(file);
    EXPECT_TRUE(third->persistent());
    EXPECT_EQ(third->get_int("Score"), 300);
    EXPECT_EQ(third->get_int("level1"), 1);
}

// A claim held elsewhere than in a second game on this folder (a browser's other tab) says so in
// its own words: the folder, which means nothing to that player, is not named.
TEST_F(SaveFaultTest, AClaimHeldElsewhereIsToldInTheLockersWords) {
    const SaveLocker other_tab = [](const std::filesystem::path&) {
        SaveLockAttempt a;
        a.in_use = true;
        a.in_use_words = SaveInUseWords{"held elsewhere", "someone else holds it", "Held."};
        return a;
    };
    std::string notice;
    auto s = SettingsStore::open(file, &notice, other_tab);
    EXPECT_TRUE(s->shut_out());
    EXPECT_EQ(notice, "Held.");
    EXPECT_EQ(s->reason(), "held elsewhere");
    EXPECT_FALSE(s->set_int("Score", 5));
    EXPECT_EQ(s->last_error(), "not saved, kept for this run only: someone else holds it");
}

// The save's folder deleted while the game runs: the next write makes it again with everything the
// run holds. A file put in the save's place is someone else's: it is left alone and saving stops.
TEST_F(SaveFaultTest, SaveDeletedOrReplacedWhileRunning) {
    auto s = SettingsStore::open(file);
    ASSERT_TRUE(s->set_int("Score", 700));
    ASSERT_TRUE(s->set_int("level4", 1));

    fs::remove_all(dir);
    EXPECT_TRUE(s->set_int("Stars4", 2)) << s->last_error();
    EXPECT_TRUE(s->persistent());
    {
        auto other = SettingsStore::open(file);  // the lock was made again too
        EXPECT_TRUE(other->shut_out());
    }
    s.reset();
    {
        auto back = SettingsStore::open(file);
        EXPECT_EQ(back->get_int("Score"), 700);
        EXPECT_EQ(back->get_int("level4"), 1);
        EXPECT_EQ(back->get_int("Stars4"), 2);
    }

    s = SettingsStore::open(file);
    const fs::path elsewhere = dir / "elsewhere.db";
    SettingsStore::open(elsewhere, nullptr, nullptr)->set_int("Score", 5);
    fs::rename(elsewhere, file);
    EXPECT_FALSE(s->set_int("Score", 900));
    EXPECT_NE(s->last_error().find("replaced"), std::string::npos) << s->last_error();
    EXPECT_EQ(s->get_int("Score"), 900);  // played on in memory
    s.reset();
    EXPECT_EQ(SettingsStore::open(file, nullptr, nullptr)->get_int("Score"), 5);
}

// Closing is the last try: what is still pending then is reported as lost, never said saved.
TEST_F(SaveFaultTest, CloseReportsWhatCouldNotBeSaved) {
    auto s = SettingsStore::open(file);
    std::vector<std::string> lines;
    s->set_reporter([&lines](const std::string& l) { lines.push_back(l); });
    RawConnection other(file);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    EXPECT_FALSE(s->set_int("Score", 700));
    s->close();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("1 change(s) to the saved progress could not be saved"),
              std::string::npos)
        << lines.back();
    EXPECT_FALSE(s->set_int("Score", 800));  // nothing is written after the close
}

}  // namespace
}  // namespace qv
