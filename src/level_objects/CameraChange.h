#pragma once

#include <cstdint>
#include <vector>

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

// The camera button: each press of ChangeCamera steps through the selected car's first extra view,
// its second extra view and the normal driving view. Cars 0..4 have views; for any other stored
// "Car" the button does nothing.
class CameraChange : public Component {
public:
    static constexpr int kCarsWithViews = 5;   // cars 0..4
    static constexpr std::size_t kViews = 11;  // entry 0 normal; 2k+1, 2k+2 the views of car k

    std::vector<GameObject*> Camera;  // the 11 view objects
    std::int32_t i = 0;               // step of the cycle: 0, 1 or 2

    CameraChange();

    void ChangeCamera();

private:
    void set_view(std::size_t index, bool active);
    MissingRefs missing_;
};

}  // namespace qv
