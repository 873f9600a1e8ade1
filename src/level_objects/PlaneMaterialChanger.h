#pragma once

#include <vector>

#include "platform/render/RenderAssets.h"
#include "platform/scene/Component.h"

namespace qv {

// Dresses its own renderer's first material slot by the stored level: one look for levels 1-10,
// one for 11-20, one for 21-26.
class PlaneMaterialChanger : public Component {
public:
    SceneMaterial WhiteBlackBoxText;
    SceneMaterial BlackStoneTex;
    SceneMaterial EoodLightBYTex;
    std::vector<SceneMaterial> mats;

    void start() override;
};

}  // namespace qv
