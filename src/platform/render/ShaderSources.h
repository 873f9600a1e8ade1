#pragma once

#include <string>

// GLSL for every pass. The bodies stay inside the GLSL ES 3.00 subset so the only thing that
// differs between desktop GL 3.3 and phones is the version line of the preamble.

namespace qv::shaders {

enum class Dialect { desktop_330, gles_300 };

// Version line plus the default precisions (harmless on desktop, required on GLES).
std::string preamble(Dialect dialect);

struct Source {
    const char* name;
    const char* vertex;
    const char* fragment;
    // Functions the fragment stage calls, compiled after the preamble and the variant's lines,
    // before `fragment`; kept apart so each feature's code stays in one place.
    const char* fragment_functions = nullptr;
};

extern const Source kScene;   // lit, textured, fogged meshes; built per SceneVariant
extern const Source kDepth;   // shadow map
extern const Source kBlob;    // soft shadow under a thing on the ground, see BlobShadows
extern const Source kLines;   // debug lines, one instance per segment
extern const Source kCanvas;  // 2D overlay: built per kind of quad, see canvas_defines
extern const Source kEdgeFilter;  // the 3D picture into the window with its edges smoothed

// The kinds of 2D quad, each with a shader of its own.
enum class CanvasMode { image, text, radial, rounded, plain };
inline constexpr int kCanvasModes = 5;
// The line that follows the preamble for a kind's shader.
std::string canvas_defines(CanvasMode mode);

}  // namespace qv::shaders
