#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace qv {

class UiElement;

// Keeps the shown ones of a row of widgets side by side and centred as a group, so a button
// left alone (the others hidden) stands in the middle, not in the place kept for a pair. The
// widgets share one horizontal anchor on their parent; each frame their x offsets are set, in
// the listed order, `gap` reference points apart, the group's middle `centre` from the anchor.
class ButtonRow : public Component {
public:
    std::vector<UiElement*> items;
    float gap = 30.0f;    // reference points between neighbours
    float centre = 0.0f;  // reference points right of the anchor

    void start() override { arrange(); }
    void late_update() override { arrange(); }
    void arrange();
};

}  // namespace qv
