#pragma once

#include "platform/scene/Component.h"

namespace qv {

class Image;

// Fills a loading screen's bar: over `expected_seconds` of game time from when its screen shows,
// up to 90 % (and no further than the start-up work and the renderer's shaders for the world
// behind the screen have come), and the rest with the progress of the scene load under way, if
// there is one.
class LoadingBar : public Component {
public:
    Image* bar = nullptr;
    float expected_seconds = 3.0f;

    void start() override;
    void update() override;

private:
    double shown_at_ = 0.0;
};

}  // namespace qv
