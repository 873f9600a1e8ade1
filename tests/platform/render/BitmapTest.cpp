/*
 * Checks that save_png reports failure, naming the path, when the file cannot be written, and that
 * a saved image loads back unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/Bitmap.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

Bitmap small_image() {
    Bitmap b;
    b.width = 4;
    b.height = 2;
    // Four bytes per pixel, so 4 x 2 pixels take 32 bytes.
    b.pixels.assign(4 * 2 * 4, 200);
    return b;
}

TEST(SavePng, SaysSavedOnlyWhenTheWholeFileWasWritten) {
    struct Case {
        const char* path;
        const char* why;
    };
    const Case refused[] = {
        {"/dev/full", "every write fails: the disk is full"},
        {"/proc/version", "a file that takes no data"},
        {"/nonexistent-folder/shot.png", "no such folder"},
    };
    for (const Case& c : refused) {
        std::string error;
        EXPECT_FALSE(save_png(c.path, small_image(), &error)) << c.why;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }

    // The process id keeps test runs side by side from sharing a file.
    const fs::path good = fs::temp_directory_path() / ("qv-shot-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(save_png(good.string(), small_image(), &error)) << error;
    std::string load_error;
    const Bitmap back = load_image(good.string(), &load_error);
    EXPECT_EQ(back.width, 4) << load_error;
    // PNG is lossless, so the bytes must match exactly.
    EXPECT_EQ(back.pixels, small_image().pixels);
    fs::remove(good);
}

}  // namespace
}  // namespace qv
