#pragma once

#include <string>

namespace qv {

// Which features one compiled scene shader has. A software rasterizer pays for every feature
// a shader contains on every pixel, whether a uniform turns it off or not, so each draw uses
// the smallest shader that gives its picture.
struct SceneVariant {
    // Point-light slots of the "few" and "many" shaders (the "none" shader has 0).
    static constexpr int kFewLights = 2;
    static constexpr int kManyLights = 8;
    // (2 x 3 x 2 x 2 lit, 2 unlit) x 2 textured, then 2 x 2 x 2 flat
    static constexpr int kCount = 60;

    bool unlit = false;     // colour as is: no sun, shadow, lamps or highlight
    bool shadows = false;   // one filtered lookup of the sun's shadow map
    int light_slots = 0;    // 0, kFewLights or kManyLights
    bool specular = false;  // the sun's highlight
    bool fog = false;
    bool textured = true;   // reads the material's texture; without one the colour is all
    // A flat surface of small triangles (GpuMesh::flat), lit by the sun alone without a
    // highlight: its sunlight and fog come from its vertices, blended across.
    bool flat = false;

    // The smallest variant for a material under a scene with `point_lights` lamps on.
    static SceneVariant choose(bool unlit, float specular, bool shadows, int point_lights,
                               bool fog, bool textured = true, bool flat_mesh = false);
    // Every variant, by index(); for building ahead and for tests.
    static SceneVariant from_index(int index);

    int index() const;           // 0..kCount-1, one per distinct variant
    std::string defines() const;  // #define lines that go after the preamble
    bool operator==(const SceneVariant&) const = default;
};

}  // namespace qv
