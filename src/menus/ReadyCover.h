#pragma once

#include "platform/scene/Component.h"

namespace qv {

// Keeps an opaque screen over a freshly loaded scene until the window's renderer has the
// shaders of the world behind it ready (it gets them ready a few a frame while nothing of the
// world shows), then hides its object, so the first frames in sight do not stall. Without a
// window there is nothing to get ready and it goes after the scene's first frame.
class ReadyCover : public Component {
public:
    void update() override;

private:
    int frames_ = 0;  // updates so far; the renderer's figure is this scene's from the second
};

}  // namespace qv
