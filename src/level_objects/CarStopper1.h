#pragma once

#include "platform/scene/Component.h"

namespace qv {

// A stop point that holds the car once, for 2 s of game time, then lets it drive on.
class CarStopper1 : public Component {
public:
    static constexpr double kHoldSeconds = 2.0;
    static constexpr double kFindCarAfter = 2.0;  // s after the start, the car is looked up

    GameObject* car = nullptr;  // the car StartCar releases

    CarStopper1();
    void start() override;
    void on_trigger_enter(GameObject& other) override;
    void after();
    void StartCar();
};

}  // namespace qv
