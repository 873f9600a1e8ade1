/*
 * Passes each request through an EM_JS shim to the page's Module.qvHost object under Emscripten;
 * other builds get empty bodies, so callers need no platform checks.
 */
#include "launch/PageHost.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qv::page_host {

#ifdef __EMSCRIPTEN__

namespace {

// qvHost is looked up on every call, so the page may attach it late; until then requests are
// dropped, not queued.
EM_JS(void, host_vibrate, (int ms), {
    if (Module.qvHost) Module.qvHost.vibrate(ms);
});
EM_JS(void, host_game_ended, (), {
    if (Module.qvHost) Module.qvHost.gameEnded();
});

}  // namespace

void vibrate(int milliseconds) {
    host_vibrate(milliseconds);
}

void game_ended() {
    host_game_ended();
}

#else

void vibrate(int) {}

void game_ended() {}

#endif

}  // namespace qv::page_host
