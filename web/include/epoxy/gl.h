#pragma once
// The browser build's stand-in for libepoxy: WebGL2 through emscripten's OpenGL ES 3.0 headers.
// The renderer asks epoxy which GL it has; in a browser it is always ES 3.0.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}
inline int epoxy_gl_version() {
    return 30;
}
