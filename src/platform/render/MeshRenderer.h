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

}  // namespace qv
