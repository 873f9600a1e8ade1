// Screenshots are written off the frame: the frame that asked for one goes on at once, even when
// the file takes its time (here a pipe nobody reads yet), and hears how it went later.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/render/ScreenshotWriter.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotWriter, TheFrameNeverWaitsForTheFile) {
    const fs::path dir = fs::temp_directory_path() / ("qv-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path pipe = dir / "slow.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    ScreenshotWriter writer;
    std::string error = "not yet";
    writer.write(pipe.string(), Bitmap(64, 32), [&error](const std::string& e) { error = e; });
    writer.poll();  // returns though the file cannot be opened until someone reads the pipe
    EXPECT_EQ(error, "not yet");

    std::string bytes;
    std::thread reader([&] {
        std::ifstream in(pipe, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    });
    EXPECT_TRUE(writer.wait_until(std::chrono::steady_clock::time_point::max()));
    reader.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(bytes.substr(1, 3), "PNG");

    writer.write((dir / "missing" / "x.png").string(), Bitmap(4, 4),
                 [&error](const std::string& e) { error = e; });
    EXPECT_TRUE(writer.wait_until(std::chrono::steady_clock::time_point::max()));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
