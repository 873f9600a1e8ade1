#pragma once

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

class Animator;

// A pedestrian at the ticket booth: the car's entry starts the walk (animation trigger
// "TicketWalk"); 6 s of game time later `ParkingWalk` is hidden and `GoText` shown, and 9 s after
// the entry `GoText` is hidden again. Every entry starts all of this anew.
class TicketWalking : public Component {
public:
    static constexpr double kWalkTime = 6.0;    // game seconds from the entry to Walking
    static constexpr double kRemoveTime = 9.0;  // game seconds from the entry to RemoveText

    Animator* anim = nullptr;           // this object's animation controller, looked up at start
    GameObject* ParkingWalk = nullptr;  // hidden when the walk is over
    GameObject* GoText = nullptr;       // the message shown after the walk

    TicketWalking();

    void start() override;
    void on_trigger_enter(GameObject& other) override;

    void Walking();     // hides ParkingWalk, shows GoText
    void RemoveText();  // hides GoText
    void ShowText();    // shows GoText (for the scene to bind; the game itself never calls it)

private:
    void set_go_text(bool active);
    MissingRefs missing_;
};

}  // namespace qv
