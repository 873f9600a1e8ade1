#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qv::browser_page {

// What the game asks of the page around it when it runs in a browser (web/qv-page.js). In a
// desktop build these do nothing and report a desktop.

// Empty when the save could be read from the browser's storage; otherwise why not, for the
// player. (Whether this tab or another holds the save is the store's claim_for_this_tab.)
std::string storage_problem();
// Copies the save folder to the browser's storage (IndexedDB), covering commit `commit` of the
// save; the page queues calls that come while a copy is under way, and retries a failed copy.
void sync_save(std::uint64_t commit);
// Who hears how the copies went: `copied` with the last commit a finished copy covers, `failed`
// with why a copy failed. `flush` commits what the save holds back (the page calls it as the tab
// is hidden or closed). Nulls take them away.
struct SaveCopyListener {
    std::function<void(std::uint64_t)> copied;
    std::function<void(const std::string&)> failed;
    std::function<void()> flush;
};
void set_save_copy_listener(SaveCopyListener listener);
// Tells the page that a frame ran (the first one takes the loading text away).
void frame_done();

// The run a shared link carries: what follows "#run=" in the page's address; empty without one
// (and on the desktop).
std::string shared_run();
// Puts `run` in the page's address as "#run=...", without reloading, and offers the whole link
// to the clipboard. False on the desktop.
bool share_run(const std::string& run);

// What answers the page's console calls (Module.qvPage.command): one JSON line in, one out.
// Null takes it away.
void set_console(std::function<std::string(std::string_view)> console);

// Hands the frame loop to the browser: `frame` runs once per drawn frame of the page until it
// returns false. Returns at once in a browser; never called on the desktop.
void run_frames(std::function<bool()> frame);

}  // namespace qv::browser_page
