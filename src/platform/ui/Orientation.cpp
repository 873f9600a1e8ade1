#include "platform/ui/Orientation.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// At file scope, where the browser's side finds it by name. A refused lock (not in full screen,
// a desktop browser) rejects its promise: ignored, the "turn your phone" notice stays until the
// player turns the phone.
EM_JS(int, qv_request_landscape, (), {
    if (!screen.orientation || !screen.orientation.lock) return 0;
    screen.orientation.lock("landscape").catch(function() {});
    return 1;
});
#endif

namespace qv {

bool request_landscape() {
#ifdef __EMSCRIPTEN__
    return qv_request_landscape() != 0;
#else
    return false;
#endif
}

}  // namespace qv
