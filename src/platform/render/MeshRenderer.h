#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/RenderAssets.h"
#include "platform/scene/Component.h"

namespace qv {

// Draws a mesh at its object's place with the first material of its list. The list is the
// object's own copy: changing it (or a material's texture offset) affects no other object.
class MeshRenderer : public Component {
public:
    MeshRenderer() : Component(Role::mesh) {}
    MeshRef mesh;
    std::vector<SceneMaterial> materials;
    bool casts_shadow = true;
    // Width, height and length (metres, along its object's x, y and z) of what casts a soft
    // shadow on the ground under its object's origin instead of into the shadow map; zero:
    // none. Only while it casts a shadow at all.
    glm::vec3 shadow_blob{0.0f};
    // A sky: drawn round each camera, as far off as its far distance allows (a mesh of radius 1
    // is scaled to it), without fog and without a shadow.
    bool sky = false;
    // False keeps it out of the merged meshes of still items alike: a big mesh of its own that
    // the camera often sees none of is better left out whole.
    bool merge = true;

    // Kept by the render system: the model matrix it is drawn with and for how many drawn frames
    // it has kept it (-1: not drawn yet). Changes too small to see leave it as it is.
    glm::mat4 drawn_model{1.0f};
    int still_frames = -1;

    SceneMaterial& material() {
        if (materials.empty()) materials.emplace_back();
        return materials.front();
    }
};

}  // namespace qv
