#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/app/GraphicsQuality.h"

namespace qv {

class DebugLog;

// What the game may ask of the application: to quit, to open a link in the system browser, and
// how finely to draw.
class Application {
public:
    explicit Application(DebugLog& log) : log_(log) {}

    // `code` is the process's exit code when the loop ends on it (a replay that went astray).
    void quit(int code = 0) {
        quit_requested_ = true;
        exit_code_ = code;
    }
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }

    // Only https links go out; anything else is refused with a log line. Returns whether the
    // link was handed to the system.
    bool open_link(const std::string& url);
    const std::vector<std::string>& opened_links() const { return opened_; }

    // The desktop build sets this to the system's opener; headless runs leave it empty and only
    // record the link.
    std::function<bool(const std::string&)> link_opener;

    // In a browser: puts a run in the page's address, to be passed on as a link ("#run=...").
    // Null where there is no address to put it in.
    std::function<bool(const std::string&)> share_in_link;

    // Called after the game wrote a file of its own into the data folder (a kept run): a browser
    // copies the folder to its lasting storage. Null where files last as they are.
    std::function<void()> files_written;

    // What the window's renderer follows; a headless run has none and ignores it.
    GraphicsQuality graphics_quality = GraphicsQuality::Auto;
    // How far the window's renderer has come getting ready the shaders of the world a loading
    // screen hides, 0..1; it does a few each frame. 1 with nothing to do (and headless).
    float shaders_ready = 1.0f;

private:
    DebugLog& log_;
    bool quit_requested_ = false;
    int exit_code_ = 0;
    std::vector<std::string> opened_;
};

}  // namespace qv
