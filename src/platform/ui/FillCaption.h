#pragma once

#include "platform/scene/Component.h"

namespace qv {

class GameObject;
class Image;

// Says what a filling image means ("Hold still" under the parking ring): the caption object shows
// only while the image is drawn and partly filled. Placed on an object that stays active.
class FillCaption : public Component {
public:
    Image* image = nullptr;
    GameObject* caption = nullptr;

    void update() override;
};

}  // namespace qv
