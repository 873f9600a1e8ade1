// The console of the game in a real window: phone shapes within bounds, and a screenshot
// answered only once its file is whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/render/Bitmap.h"
#include "support/GameProcess.h"
#include "support/StoreTestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class WindowConsoleTest : public test::SaveFolderTest {};

TEST_F(WindowConsoleTest, WindowSizesAreBoundedAndScreenshotsAreWholeWhenAnswered) {
    testing::GameProcess g(QUORVALE_BIN, {"--console", "--data-dir", dir.string()},
                           (dir / "err.txt").string());
    auto ask = [&g](const json& cmd) { return json::parse(g.send(cmd.dump()), nullptr, false); };
    ASSERT_TRUE(ask({{"cmd", "frames"}, {"n", 2}})["ok"]);

    struct Size {
        int w, h;
        bool ok;
    };
    for (const Size s : {Size{800, 480, true}, Size{8193, 480, false}, Size{800, 16384, false},
                         Size{0, 480, false}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const json a = ask({{"cmd", "window"}, {"width", s.w}, {"height", s.h}});
        EXPECT_EQ(a.value("ok", !s.ok), s.ok) << a;
        if (!s.ok) {
            EXPECT_NE(a.value("error", "").find("1..8192"), std::string::npos) << a;
        }
    }

    const fs::path shot = dir / "shot.png";
    EXPECT_TRUE(ask({{"cmd", "screenshot"}, {"path", shot.string()}})["ok"]);
    std::string error;
    const Bitmap img = load_image(shot.string(), &error);  // whole as soon as it is answered
    EXPECT_EQ(img.width, 800) << error;
    EXPECT_EQ(img.height, 480) << error;

    const json refused = ask({{"cmd", "screenshot"}, {"path", (dir / "no" / "x.png").string()}});
    EXPECT_FALSE(refused.value("ok", true));
    EXPECT_NE(refused.value("error", "").find("cannot write"), std::string::npos) << refused;

    // A file that takes longer than the command's 10 s (a pipe nobody reads) is answered at the
    // cut-off, as a long "frames" is; the picture is still written once the pipe is read.
    const fs::path pipe = dir / "slow.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const json late = ask({{"cmd", "screenshot"}, {"path", pipe.string()}});
    EXPECT_FALSE(late.value("ok", true));
    EXPECT_NE(late.value("error", "").find("still being written"), std::string::npos) << late;
    std::string bytes;
    std::thread reader([&] {
        std::ifstream in(pipe, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    });
    EXPECT_EQ(g.quit(), 0);
    reader.join();
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace qv
