// The game itself, through its console, when its save cannot be written: what the player is
// told on screen, what the console answers, and that nothing committed is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/store/SettingsStore.h"
#include "support/StoreTestSupport.h"
#include "support/GameProcess.h"
#include "support/SmallDisk.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::GameProcess;

// Runs the real game on the fixture's save folder. The stderr files lie beside that folder, not in
// it, because tests here wipe the folder or mount a small disk over it.
class SaveTroubleTest : public test::SaveFolderTest {
protected:
    void TearDown() override {
        // Has to list every suffix passed to game(). A test makes only some of these files, and
        // the error_code overload keeps a failed removal from throwing.
        for (const char* e : {"-a.err", "-b.err", "-c.err", "-d.err", "-e.err"}) {
            std::error_code ec;
            fs::remove(fs::temp_directory_path() / (dir.filename().string() + e), ec);
        }
        SaveFolderTest::TearDown();
    }
    std::unique_ptr<GameProcess> game(const std::string& err_name) {
        return std::make_unique<GameProcess>(
            QUORVALE_BIN,
            std::vector<std::string>{"--headless", "--console", "--data-dir", dir.string()},
            (fs::temp_directory_path() / (dir.filename().string() + err_name)).string());
    }
    // Call it after quit(), when the game has written its last message.
    std::string err_of(const std::string& err_name) {
        std::stringstream s;
        s << std::ifstream(fs::temp_directory_path() / (dir.filename().string() + err_name)).rdbuf();
        return s.str();
    }
    static json ask(GameProcess& g, const json& cmd) {
        const std::string line = g.send(cmd.dump());
        // Exceptions are off, so an answer that is not JSON comes back as a discarded value rather
        // than throwing here.
        return json::parse(line, nullptr, false);
    }
    static std::string text_of(GameProcess& g, const char* name) {
        // The "?" stands in for a missing text and matches none of the expected ones.
        return ask(g, {{"cmd", "text"}, {"name", name}}).value("text", "?");
    }
    static bool shown(GameProcess& g, const char* name) {
        return ask(g, {{"cmd", "active"}, {"name", name}}).value("active", false);
    }
    static json set(GameProcess& g, const char* key, int value) {
        return ask(g, {{"cmd", "set"}, {"key", key}, {"int", value}});
    }
};

TEST_F(SaveTroubleTest, SecondGameOnTheFolderIsToldAndKeepsOff) {
    auto first = game("-a.err");
    // The answered write shows that the first game has the save open before the second one starts.
    ASSERT_TRUE(set(*first, "Score", 300)["ok"]);

    auto second = game("-b.err");
    ask(*second, {{"cmd", "frames"}, {"n", 1}});
    const json refused = set(*second, "Score", 5);
    EXPECT_FALSE(refused["ok"]);
    EXPECT_NE(refused.value("error", "").find("another Quorvale game"), std::string::npos)
        << refused;
    EXPECT_TRUE(shown(*second, "NoticePanel"));
    EXPECT_EQ(text_of(*second, "NoticeTitle"), "Your saved progress is in use");
    EXPECT_TRUE(shown(*second, "SaveStatusStrip"));
    // rfind() with position 0 can match only at the start, so this is a "begins with" test.
    EXPECT_EQ(text_of(*second, "SaveStatusText").rfind("Not saving", 0), 0u);
    EXPECT_EQ(second->quit(), 0);
    EXPECT_NE(err_of("-b.err").find("already using"), std::string::npos);

    // The first game must still be able to save after the second has come and gone.
    EXPECT_TRUE(set(*first, "level1", 1)["ok"]);
    EXPECT_EQ(first->quit(), 0);
    auto s = SettingsStore::open(file);
    // 300 and not 5: the refused write of the second game never reached the file.
    EXPECT_EQ(s->get_int("Score"), 300);
    EXPECT_EQ(s->get_int("level1"), 1);
}

TEST_F(SaveTroubleTest, FailedWriteIsAnsweredShownAndSavedAtTheSceneChange) {
    auto g = game("-c.err");
    ask(*g, {{"cmd", "frames"}, {"n", 1}});
    ASSERT_TRUE(set(*g, "Score", 100)["ok"]);
    EXPECT_FALSE(shown(*g, "SaveStatusStrip"));
    {
        test::RawConnection other(file);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, so the game's next write fails until
        // this connection lets go.
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        const json failed = set(*g, "Score", 700);
        EXPECT_FALSE(failed["ok"]);
        EXPECT_NE(failed.value("error", "").find("not saved yet"), std::string::npos) << failed;
        // The game answers with the new value though it is not on disk yet, and marks it as
        // pending.
        EXPECT_EQ(ask(*g, {{"cmd", "get"}, {"key", "Score"}}),
                  (json{{"ok", true}, {"int", 700}, {"pending", true}}));
        ask(*g, {{"cmd", "frames"}, {"n", 1}});
        EXPECT_TRUE(shown(*g, "SaveStatusStrip"));
        EXPECT_NE(text_of(*g, "SaveStatusText").find("1 change waiting"), std::string::npos);
        // Releases the lock without changing the save, so the retry at the scene change can go
        // through.
        ASSERT_TRUE(other.exec("ROLLBACK"));
    }
    ask(*g, {{"cmd", "load"}, {"scene", "Garage"}});
    ask(*g, {{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(ask(*g, {{"cmd", "store"}})["pending"], 0);
    // The whole object is compared, so the "pending" mark must be gone as well.
    EXPECT_EQ(ask(*g, {{"cmd", "get"}, {"key", "Score"}}), (json{{"ok", true}, {"int", 700}}));
    EXPECT_FALSE(shown(*g, "SaveStatusStrip"));
    EXPECT_EQ(g->quit(), 0);
    EXPECT_EQ(SettingsStore::open(file)->get_int("Score"), 700);
}

TEST_F(SaveTroubleTest, FullDiskAtStartUpIsToldAndCostsNothing) {
    // Declared before the game, so it is destroyed after it and the disk outlives the process
    // using it.
    test::SmallDisk disk;
    if (const std::string why = disk.mount(dir, 512); !why.empty()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << why << ")";
    }
    // Must come before fill(), as this value needs room to be written; the game then has to read
    // it back from the full disk.
    SettingsStore::open(file)->set_int("Score", 1234);
    disk.fill();
    auto g = game("-d.err");
    ask(*g, {{"cmd", "frames"}, {"n", 1}});
    EXPECT_TRUE(shown(*g, "NoticePanel"));
    EXPECT_EQ(text_of(*g, "NoticeTitle"), "Your progress cannot be saved right now");
    EXPECT_NE(text_of(*g, "NoticeText").find("disk is full"), std::string::npos);
    EXPECT_EQ(ask(*g, {{"cmd", "get"}, {"key", "Score"}})["int"], 1234);
    // Refused for now but kept as pending: once there is room, the scene change writes 2000 with
    // no second set.
    EXPECT_FALSE(set(*g, "Score", 2000)["ok"]);
    disk.unfill();
    ask(*g, {{"cmd", "load"}, {"scene", "LevelSelection"}});
    ask(*g, {{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(ask(*g, {{"cmd", "store"}})["pending"], 0);
    EXPECT_EQ(g->quit(), 0);
    EXPECT_FALSE(has_file_starting("progress.db.broken"));
    EXPECT_EQ(SettingsStore::open(file)->get_int("Score"), 2000);
}

// A write still pending when the player quits gets its last try on the way out; the save is then
// closed with its log emptied. One that fails even then is said lost, on stderr.
TEST_F(SaveTroubleTest, PendingWriteGetsItsLastTryAtQuit) {
    struct Case {
        const char* name;
        bool lock_lifted;  // before the quit
    };
    for (const Case c : {Case{"lock lifted", true}, Case{"lock held", false}}) {
        SCOPED_TRACE(c.name);
        // Both rounds start from an empty folder and a saved 100, so the second cannot pass on the
        // first one's 700.
        fs::remove_all(dir);
        fs::create_directories(dir);
        SettingsStore::open(file)->set_int("Score", 100);
        auto g = game("-e.err");
        ask(*g, {{"cmd", "frames"}, {"n", 1}});
        // Held by pointer so that reset() can drop the connection, and its lock with it, at a
        // chosen moment.
        auto other = std::make_unique<test::RawConnection>(file);
        ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
        EXPECT_FALSE(set(*g, "Score", 700)["ok"]);
        if (c.lock_lifted) other.reset();
        // The exit status is 0 in both rounds; a lost write is reported on stderr only.
        EXPECT_EQ(g->quit(), 0);
        fs::path wal = file;
        // += appends to the file name itself, giving SQLite's name for the write-ahead log; /=
        // would add a folder level.
        wal += "-wal";
        // Checked only in this round: SQLite removes the log when the last connection closes, and
        // in the other round one is still open.
        if (c.lock_lifted) {
            EXPECT_FALSE(fs::exists(wal));  // closed, with its log emptied
        }
        // Frees the lock before the save is opened again; does nothing if it was already lifted.
        other.reset();
        EXPECT_EQ(SettingsStore::open(file)->get_int("Score"), c.lock_lifted ? 700 : 100);
        const std::string err = err_of("-e.err");
        // Works both ways: the message must appear when the lock was held and must not when it was
        // lifted.
        EXPECT_EQ(err.find("could not be saved and are lost") != std::string::npos,
                  !c.lock_lifted)
            << err;
    }
}

}  // namespace
}  // namespace qv
