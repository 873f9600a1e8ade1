/*
 * Saves pictures as PNG files in background tasks and hands each result to a callback. Callbacks
 * run on the thread that polls or waits, so a job's callback needs one of those calls after the
 * file is done. Under Emscripten the save and its callback both happen before write() returns.
 */
#include "platform/render/ScreenshotWriter.h"

#include <utility>

namespace qv {

namespace {

std::string save(const std::string& path, const Bitmap& image) {
    std::string error;
    save_png(path, image, &error);
    return error;
}

}  // namespace

ScreenshotWriter::~ScreenshotWriter() {
    // Waits for files still being written, but runs no callbacks.
    for (Job& job : jobs_) job.error.wait();
}

void ScreenshotWriter::write(std::string path, Bitmap image,
                             std::function<void(const std::string&)> done) {
#ifdef __EMSCRIPTEN__
    const std::string error = save(path, image);
    if (done) done(error);
#else
    Job job;
    job.error = std::async(std::launch::async,
                           [path = std::move(path), image = std::move(image)] {
                               return save(path, image);
                           });
    job.done = std::move(done);
    jobs_.push_back(std::move(job));
#endif
}

void ScreenshotWriter::poll() {
    wait_until(std::chrono::steady_clock::now());
}

bool ScreenshotWriter::wait_until(std::chrono::steady_clock::time_point deadline) {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        // The jobs share one deadline. Once it has passed this only asks whether a job is done,
        // which keeps poll() from blocking.
        if (it->error.wait_until(deadline) != std::future_status::ready) {
            ++it;
            continue;
        }
        const std::string error = it->error.get();
        auto done = std::move(it->done);
        it = jobs_.erase(it);
        if (done) done(error);
    }
    return jobs_.empty();
}

}  // namespace qv
