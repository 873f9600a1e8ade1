// The game as `cmake --install` puts it: started from another folder, it finds its own assets,
// and its desktop entry and icon are where a desktop looks for them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A missing or empty file gives an empty string, not an error: nothing is streamed and the
// stringstream stays empty. A failed check can therefore print an empty log.
std::string read(const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p).rdbuf();
    return s.str();
}

class InstallTest : public ::testing::Test {
protected:
    // Installs once for the whole suite, since the tests only need one installed tree. The process
    // id in the folder name keeps two test processes running at once out of each other's tree.
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("qv-install-" + std::to_string(::getpid()));
        fs::remove_all(root);
        prefix = root / "prefix";
        const std::string cmd = std::string("\"") + CMAKE_COMMAND + "\" --install \"" + BUILD_DIR +
                                "\" --prefix \"" + prefix.string() + "\" > \"" +
                                (root / "install.log").string() + "\" 2>&1";
        // Must come before std::system: the shell opens install.log for the redirection before it
        // runs cmake, and with no folder the command would not start.
        fs::create_directories(root);
        // Only recorded here; each test asserts it, so a failed install shows up with its log in
        // every test.
        installed = std::system(cmd.c_str()) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    // The installed game run from `cwd` with the console; stderr in root/err.txt.
    static std::unique_ptr<qv::testing::GameProcess> start(const fs::path& cwd,
                                                           std::vector<std::string> args) {
        // The working directory belongs to the whole test process, so it is switched just while
        // the GameProcess is constructed and then put back for the tests that follow.
        const fs::path back = fs::current_path();
        fs::create_directories(cwd);
        fs::current_path(cwd);
        args.insert(args.begin(),
                    {"--headless", "--console", "--data-dir", (root / "data").string()});
        auto g = std::make_unique<qv::testing::GameProcess>((prefix / "bin/quorvale").string(),
                                                            args, (root / "err.txt").string());
        fs::current_path(back);
        return g;
    }
    static std::string asset_line(qv::testing::GameProcess& g) {
        const json log = json::parse(g.send(R"({"cmd":"log"})"), nullptr, false);
        for (const auto& line : log.value("lines", json::array())) {
            const std::string l = line.get<std::string>();
            // rfind with position 0 tests the prefix only, so "assets: " further along a log line
            // does not match.
            if (l.rfind("assets: ", 0) == 0) return l;
        }
        return "";
    }

    // Static because SetUpTestSuite runs before any fixture object exists; inline lets them be
    // defined inside the class.
    static inline fs::path root, prefix;
    static inline bool installed = false;
};

TEST_F(InstallTest, InstalledGameFindsItsAssetsFromAnyFolder) {
    ASSERT_TRUE(installed) << read(root / "install.log");
    auto g = start(root / "elsewhere", {});
    // start() creates the folder "elsewhere" empty, so assets looked up relative to the working
    // directory would not be found there.
    EXPECT_EQ(asset_line(*g), "assets: " + (prefix / "share/quorvale/assets").string());
    // A level loads from the installed files: its briefing comes up instead of "not built".
    g->send(R"({"cmd":"set","key":"Level","int":1})");
    g->send(R"({"cmd":"load","scene":"NewMainScene"})");
    g->send(R"({"cmd":"frames","n":3})");
    EXPECT_EQ(json::parse(g->send(R"({"cmd":"active","name":"LevelNotice"})"))["active"], false);
    EXPECT_EQ(json::parse(g->send(R"({"cmd":"text","name":"hitText"})"))["text"], "0 / 3");
    EXPECT_EQ(g->quit(), 0);
}

TEST_F(InstallTest, AssetsFromTheCommandLine) {
    ASSERT_TRUE(installed) << read(root / "install.log");
    // The space in the name checks that the path arrives as a single argument.
    const fs::path copy = root / "my assets";
    fs::copy(prefix / "share/quorvale/assets", copy, fs::copy_options::recursive);
    auto g = start(root, {"--assets", copy.string()});
    EXPECT_EQ(asset_line(*g), "assets: " + copy.string());
    EXPECT_EQ(g->quit(), 0);

    // A folder without the game's assets is refused before anything starts.
    auto bad = start(root, {"--assets", (root / "data").string()});
    // quit() comes before err.txt is read, so the process has ended and its message is written.
    EXPECT_EQ(bad->quit(), 2);
    EXPECT_NE(read(root / "err.txt").find("--assets"), std::string::npos) << read(root / "err.txt");
}

TEST_F(InstallTest, DesktopEntryAndIconAreInstalled) {
    ASSERT_TRUE(installed) << read(root / "install.log");
    const fs::path entry = prefix / "share/applications/quorvale.desktop";
    const std::string text = read(entry);
    // The newline ends the match, so an Exec line with anything after the program path fails.
    EXPECT_NE(text.find("Exec=" + (prefix / "bin/quorvale").string() + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Icon=quorvale\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/quorvale.svg"));
    // GTEST_SKIP returns from the test here; the checks above have already run, and a failure
    // among them still counts.
    if (std::system("command -v desktop-file-validate > /dev/null") != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed; the entry was not validated";
    }
    const std::string check = "desktop-file-validate \"" + entry.string() + "\"";
    EXPECT_EQ(std::system(check.c_str()), 0);
}

}  // namespace
