#pragma once

#include <vector>

#include "platform/render/RenderAssets.h"
#include "platform/scene/Component.h"

namespace qv {

// Draws a mesh at its object's place with the first material of its list. The list is the
// object's own copy: changing it (or a material's texture offset) affects no other object.
class MeshRenderer : public Component {
public:
    MeshRef mesh;
    std::vector<SceneMaterial> materials;
    bool casts_shadow = true;

    SceneMaterial& material() {
        if (materials.empty()) materials.emplace_back();
        return materials.front();
    }
};

// A light on a scene object: the sun (shining along the object's forward) or a point light.
// Disabling the component switches it off.
class Light : public Component {
public:
    enum class Kind { Directional, Point };
    Kind kind = Kind::Point;
    glm::vec3 colour{1.0f, 0.95f, 0.85f};
    float intensity = 1.0f;
    float range = 12.0f;  // metres, point lights
    bool shadows = true;  // the sun only
};

// Scene-wide look: ambient light and distance fog. The first active one counts.
class Environment : public Component {
public:
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
    glm::vec3 fog_colour{0.62f, 0.72f, 0.84f};
    float fog_start = 60.0f;  // metres
    float fog_end = 0.0f;     // metres; fog is off while end <= start
};

}  // namespace qv
