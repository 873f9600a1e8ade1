#pragma once

#include <cstdint>

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

class Text;

// A hint zone: the car's entry shows the object of the hint text `Reverse`. The hint stays while
// the car is in the zone and goes once the car has left, but not before it has been up for
// kReadSeconds, so a quick pass still leaves time to read it. The next entry shows it again.
class Reversetext : public Component {
public:
    static constexpr double kReadSeconds = 4.0;  // game seconds a shown hint stays up at least

    Text* Reverse = nullptr;

    Reversetext();
    void on_trigger_enter(GameObject& other) override;
    void on_trigger_exit(GameObject& other) override;

private:
    void HideHint();

    MissingRefs missing_;
    int inside_ = 0;             // entries of the car not yet matched by an exit
    std::int64_t hide_at_ = 0;   // game ticks: the earliest the hint may go
};

}  // namespace qv
