#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/render/Bitmap.h"

namespace qv {

// Encodes and writes screenshots off the frame: a large PNG takes a tenth of a second or more to
// encode, which a frame cannot spare. Each `done` runs on the game thread, from poll() or
// wait_until(), with an empty text or the error. A browser has no threads: there the picture is
// written at once. The destructor waits for what is still being written.
class ScreenshotWriter {
public:
    ScreenshotWriter() = default;
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    void write(std::string path, Bitmap image, std::function<void(const std::string&)> done);
    // Hands over the pictures that are written.
    void poll();
    // Waits for every picture, up to `deadline`; true when none is left.
    bool wait_until(std::chrono::steady_clock::time_point deadline);

private:
    struct Job {
        std::future<std::string> error;
        std::function<void(const std::string&)> done;
    };
    std::vector<Job> jobs_;
};

}  // namespace qv
