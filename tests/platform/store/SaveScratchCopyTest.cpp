// A save that could not be read at start: the run plays on a scratch copy, the file stays as it
// is, and once the trouble clears, what the run did is merged into the file, never written over
// it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/store/SettingsStore.h"
#include "support/SmallDisk.h"
#include "support/StoreTestSupport.h"

namespace qv {
namespace {

using test::RawConnection;
using test::SmallDisk;
namespace fs = std::filesystem;

// The test's own rule: cash adds up, everything else of the file stands.
SaveValue add_cash(std::string_view key, const SaveValue* saved, const SaveValue& written) {
    if (!saved) return written;
    SaveValue out = *saved;
    if (key == "Score") out.i += written.i;
    return out;
}

class SaveScratchCopyTest : public test::SaveFolderTest {
protected:
    // A game killed after these writes: its log still holds them, which no reader without the
    // -shm file (or one shut out by a lock) can get at.
    void killed_game_wrote() {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore* s = SettingsStore::open(file).release();
            const bool ok = s->set_int("Score", 50000) && s->set_int("level3", 1) &&
                            s->set_float("MusicVolume", 0.2f);
            std::_Exit(ok ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        fs::path wal = file;
        wal += "-wal";
        ASSERT_GT(fs::file_size(wal), 0u);
    }
};

void remove_shm(const fs::path& file) {
    fs::path shm = file;
    shm += "-shm";
    fs::remove(shm);
}

#define MOUNT_OR_SKIP(disk)                                                                    \
    do {                                                                                       \
        const std::string why_ = (disk).mount(dir, 1024);                                      \
        if (!why_.empty()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << why_ << ")"; \
    } while (0)

TEST_F(SaveScratchCopyTest, UnreadSaveIsMergedIntoOnceItCanBeRead) {
    struct Case {
        const char* name;
        // Makes the trouble; returns what lifts it.
        std::function<std::function<void()>(const fs::path&, SmallDisk&)> cause;
    };
    const Case cases[] = {
        {"held by another program",
         [](const fs::path& file, SmallDisk&) -> std::function<void()> {
             auto other = std::make_shared<RawConnection>(file);
             EXPECT_TRUE(other->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                     "UPDATE entries SET ivalue = ivalue WHERE key = 'Score'"));
             return [other]() mutable {
                 other->exec("COMMIT");
                 other.reset();
             };
         }},
        {"full disk, no -shm",
         [](const fs::path& file, SmallDisk& d) -> std::function<void()> {
             remove_shm(file);
             d.fill();
             return [&d] { d.unfill(); };
         }},
        {"read-only folder, no -shm",
         [](const fs::path& file, SmallDisk& d) -> std::function<void()> {
             remove_shm(file);
             EXPECT_TRUE(d.set_read_only(true));
             return [&d] { EXPECT_TRUE(d.set_read_only(false)); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk;
        MOUNT_OR_SKIP(disk);
        killed_game_wrote();
        const std::function<void()> lift = c.cause(file, disk);

        std::string notice;
        auto s = SettingsStore::open(file, &notice);
        s->set_merge(add_cash);
        std::vector<std::string> log;
        s->set_reporter([&log](const std::string& l) { log.push_back(l); });
        EXPECT_NE(notice.find("scratch copy"), std::string::npos) << notice;
        EXPECT_TRUE(s->on_scratch_copy());
        EXPECT_EQ(s->get_int("Score"), 0);  // nothing of the file is known

        // The run: a level won for 300, the volume written as its default.
        EXPECT_FALSE(s->set_int("Score", 300));
        EXPECT_FALSE(s->set_int("level5", 1));
        EXPECT_FALSE(s->set_float("MusicVolume", 0.7f));
        EXPECT_EQ(s->get_int("Score"), 300);

        lift();
        EXPECT_TRUE(s->flush()) << s->problem();
        EXPECT_FALSE(s->on_scratch_copy());
        EXPECT_EQ(s->get_int("Score"), 50300);  // what the run earned, added
        EXPECT_EQ(s->get_float("MusicVolume"), 0.2f);
        bool told = false;
        for (const std::string& l : log) told |= l.find("merged") != std::string::npos;
        EXPECT_TRUE(told);
        s.reset();

        auto after = SettingsStore::open(file);
        EXPECT_EQ(after->get_int("Score"), 50300);
        EXPECT_EQ(after->get_int("level3"), 1);
        EXPECT_EQ(after->get_int("level5"), 1);
        EXPECT_EQ(after->get_float("MusicVolume"), 0.2f);
        after.reset();
        disk.unfill();
    }
}

// Without a rule of the game's, the file's values stand and the run only fills what it lacks.
TEST_F(SaveScratchCopyTest, WithoutARuleTheFileStands) {
    killed_game_wrote();
    auto other = std::make_unique<RawConnection>(file);
    ASSERT_TRUE(other->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                            "UPDATE entries SET ivalue = ivalue WHERE key = 'Score'"));
    auto s = SettingsStore::open(file);
    ASSERT_TRUE(s->on_scratch_copy());
    EXPECT_FALSE(s->set_int("Score", 100));
    EXPECT_FALSE(s->set_int("level9", 1));
    other->exec("COMMIT");
    other.reset();
    EXPECT_TRUE(s->flush());
    s.reset();
    auto after = SettingsStore::open(file);
    EXPECT_EQ(after->get_int("Score"), 50000);
    EXPECT_EQ(after->get_int("level9"), 1);
}

}  // namespace
}  // namespace qv
