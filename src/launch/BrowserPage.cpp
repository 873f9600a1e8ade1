/*
 * Links the game to the page's JavaScript under Emscripten, with stand-alone stubs for other
 * builds. Calls out go through the EM_JS functions; calls in arrive at the extern "C" functions at
 * the end, which pass them to the handlers last stored in g_console and g_copies. Text from the
 * page comes as a malloc'd UTF-8 buffer, which the C++ wrapper copies into a string and frees.
 */
#include "launch/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>
#include <memory>

namespace qv::browser_page {

#ifdef __EMSCRIPTEN__

namespace {

// The extra byte is for the terminating zero. A page without qvPage gives an empty string, not
// null.
EM_JS(char*, page_storage_problem, (), {
    const text = Module.qvPage ? Module.qvPage.storageProblem : "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, page_sync_save, (double commit), {
    if (Module.qvPage) Module.qvPage.syncSave(commit);
});
// The prefix is five characters long, so "#run=abc" gives "abc"; another kind of fragment gives an
// empty string.
EM_JS(char*, page_shared_run, (), {
    const hash = window.location.hash || "";
    const text = hash.startsWith("#run=") ? hash.substring(5) : "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// Cuts off the old fragment first, so sharing twice does not stack two runs. replaceState adds no
// entry to the browser's history.
EM_JS(void, page_share_run, (const char* run), {
    const url = window.location.href.split("#")[0] + "#run=" + UTF8ToString(run);
    window.history.replaceState(null, "", url);
    if (navigator.clipboard) navigator.clipboard.writeText(url).catch(function () {});
});
EM_JS(void, page_frame_done, (), {
    if (Module.qvPage) Module.qvPage.frameDone();
});

std::function<std::string(std::string_view)> g_console;
SaveCopyListener g_copies;

void frame_callback(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    // On false the loop is cancelled before the function is freed, so no later frame can call a
    // deleted one.
    if (!(*frame)()) {
        emscripten_cancel_main_loop();
        delete frame;
    }
}

}  // namespace

std::string storage_problem() {
    char* text = page_storage_problem();
    std::string problem = text;
    std::free(text);
    return problem;
}

void sync_save(std::uint64_t commit) {
    // Crosses to JavaScript as a double, which holds whole numbers exactly up to 2^53.
    page_sync_save(static_cast<double>(commit));
}

void set_save_copy_listener(SaveCopyListener listener) {
    g_copies = std::move(listener);
}

void frame_done() {
    page_frame_done();
}

std::string shared_run() {
    char* text = page_shared_run();
    std::string run = text;
    std::free(text);
    return run;
}

// True does not promise a copied link: the clipboard write finishes later and its failure is
// dropped.
bool share_run(const std::string& run) {
    page_share_run(run.c_str());
    return true;
}

void set_console(std::function<std::string(std::string_view)> console) {
    g_console = std::move(console);
}

void run_frames(std::function<bool()> frame) {
    // 0 fps: the browser's own animation frames. Not simulating an endless loop lets launch()
    // return; what the frame needs lives on the heap, owned by `frame`.
    emscripten_set_main_loop_arg(frame_callback, new std::function<bool()>(std::move(frame)), 0,
                                 false);
}

#else

std::string storage_problem() {
    return {};
}

void sync_save(std::uint64_t) {}

void set_save_copy_listener(SaveCopyListener) {}

void frame_done() {}

std::string shared_run() {
    return {};
}

bool share_run(const std::string&) {
    return false;
}

void set_console(std::function<std::string(std::string_view)>) {}

// Blocks until `frame` returns false, where the browser build returns at once.
void run_frames(std::function<bool()> frame) {
    while (frame()) {
    }
}

#endif

}  // namespace qv::browser_page

#ifdef __EMSCRIPTEN__
// Called by the page: the answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qv_console(const char* line) {
    // Static so that the returned pointer outlives the call.
    static std::string answer;
    answer = qv::browser_page::g_console
                 ? qv::browser_page::g_console(line)
                 : std::string(R"({"ok":false,"error":"the game is not running"})");
    return answer.c_str();
}

// Called by the page when a copy of the save to its storage has finished or failed, and as the
// tab is hidden or closed.
extern "C" EMSCRIPTEN_KEEPALIVE void qv_save_copied(double commit) {
    // Each handler is checked on its own, so a listener may fill in just some of them.
    if (qv::browser_page::g_copies.copied)
        qv::browser_page::g_copies.copied(static_cast<std::uint64_t>(commit));
}
extern "C" EMSCRIPTEN_KEEPALIVE void qv_save_copy_failed(const char* why) {
    // A null reason becomes empty text, since a std::string cannot be built from a null pointer.
    if (qv::browser_page::g_copies.failed) qv::browser_page::g_copies.failed(why ? why : "");
}
extern "C" EMSCRIPTEN_KEEPALIVE void qv_save_flush() {
    if (qv::browser_page::g_copies.flush) qv::browser_page::g_copies.flush();
}
#endif
