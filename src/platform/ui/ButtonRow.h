#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace qv {

class UiElement;

// Keeps the shown ones of a row of widgets side by side as a group, so a button left alone (the
// others hidden) stands in the middle, or in the corner, not in the place kept for a pair. The
// widgets share one horizontal anchor on their parent; each frame their x offsets are set, in
// the listed order, `gap` reference points apart, with the point `align` of the way along the
// group (0 its left edge, 0.5 its middle, 1 its right edge) `at` from the anchor.
class ButtonRow : public Component {
public:
    std::vector<UiElement*> items;
    float gap = 30.0f;   // reference points between neighbours
    float at = 0.0f;     // reference points right of the anchor
    float align = 0.5f;  // 0..1 along the group

    void start() override { arrange(); }
    void late_update() override { arrange(); }
    void arrange();
};

}  // namespace qv
