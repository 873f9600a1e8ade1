#pragma once

#include "platform/scene/Component.h"

namespace qv {

class Slider;

// The settings' steering-sensitivity slider, kept in the save the way the volumes are: the
// default is written the first time, every change is stored at once. Its value 0..1 sets how far
// tilting or turning the on-screen wheel steers, 0.5..1.5 times the cars' own (0.5 on the slider
// is 1). Without a slider it only applies the stored value (the driving scene's copy).
class SteeringSensitivity : public Component {
public:
    static constexpr float kDefault = 0.5f;  // slider value

    Slider* slider = nullptr;

    // The multiplier for a slider value; values outside 0..1 (a hand-edited save) are clamped.
    static float multiplier(float slider_value);

    void start() override;

private:
    void apply(float slider_value);
};

}  // namespace qv
