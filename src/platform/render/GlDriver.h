#pragma once

namespace qv {

// Whether the current context's driver draws on the CPU's own threads (Mesa's llvmpipe): there
// every pixel's work is paid in CPU time, and a few choices are made for that. Needs a current
// GL context.
bool software_rasterizer();

}  // namespace qv
