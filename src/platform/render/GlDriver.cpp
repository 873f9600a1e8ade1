/*
 * Searches the driver's renderer string for "llvmpipe"; a null string counts as no.
 */
#include "platform/render/GlDriver.h"

#include <epoxy/gl.h>

#include <cstring>

namespace qv {

bool software_rasterizer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && std::strstr(renderer, "llvmpipe") != nullptr;
}

}  // namespace qv
