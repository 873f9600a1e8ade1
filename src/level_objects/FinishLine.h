#pragma once

#include <vector>

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

// A line across the road: when the car crosses it, entries 0..3 of `finishline` are hidden and
// entries 4..7 shown. Nothing hides them again.
class FinishLine : public Component {
public:
    static constexpr int kHidden = 4;  // entries 0..3 are hidden
    static constexpr int kShown = 4;   // entries 4..7 are shown

    std::vector<GameObject*> finishline;  // at least 8 entries

    void on_trigger_enter(GameObject& other) override;

private:
    void set_entry(int index, bool active);
    MissingRefs missing_;
};

}  // namespace qv
