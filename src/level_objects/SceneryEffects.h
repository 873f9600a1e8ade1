#pragma once

#include <vector>

#include "platform/render/RenderAssets.h"
#include "platform/scene/Component.h"

namespace qv {

class Light;
class MeshRenderer;

// Scrolls the main texture of its own renderer's material along X at `scrollSpeed` texture
// widths per second of game time.
class rotaionimage : public Component {
public:
    float scrollSpeed = 1.0f;
    MeshRenderer* rend1 = nullptr;  // taken from its own object on start

    void start() override;
    void update() override;
};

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

// Switches its light on when anything enters its volume.
class ParkLight : public Component {
public:
    Light* ParkingLight = nullptr;
    void on_trigger_enter(GameObject& other) override;
};

// Plays its own sound while something is in its volume: from the start on each entry, stopped on
// any exit.
class Sensor : public Component {
public:
    void on_trigger_enter(GameObject& other) override;
    void on_trigger_exit(GameObject& other) override;
};

}  // namespace qv
