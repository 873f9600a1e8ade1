#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace qv {

class GameObject;
class Text;

// A car panel's browsing: five cars (0..4) shown one at a time with their data sheets and, while
// locked, their lock images; the arrows step through them and Select takes the car on show to
// the level selection. The panels differ in what else a car shows and in how it is unlocked.
class CarPicker : public Component {
public:
    std::vector<GameObject*> Car;          // the car models or cards
    std::vector<GameObject*> Specs;        // their data sheets (speed, pick-up, handling)
    std::vector<GameObject*> UnlockImage;  // their lock images
    std::int32_t i = 0;                    // the car on show
    GameObject* SelectBtn = nullptr;
    GameObject* UnlockButton = nullptr;
    Text* score = nullptr;

    void NextCharacter();
    void PreviousCharacter();
    void SelectCharcter();

protected:
    // Shows car `i + delta` in the place of car i.
    void step_car(int delta);
    // Car i bought for `price`: unlocked for good, selectable, paid for.
    void buy_car(std::int32_t cash, std::int32_t price);
    // What else a panel does as car `n` goes out of sight, and as it is about to be shown.
    virtual void leaving_car(int /*n*/) {}
    virtual void showing_car(int /*n*/, bool /*unlocked*/) {}
};

}  // namespace qv
