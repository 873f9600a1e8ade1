#pragma once

#include <cstdint>

#include "menus/CarPicker.h"

namespace qv {

// A plainer car screen: browse the five cars, buy cars 1 to 3 with cash at its own prices, pick
// one. No video unlock and no not-enough-cash panel: a purchase it cannot make does nothing.
class LevelMAnger : public CarPicker {
public:
    // Prices by car number; 0 = not for sale here.
    static constexpr std::int32_t kPrices[5] = {0, 3000, 6000, 9000, 0};

    LevelMAnger();
    void start() override;
    void update() override;

    void UnlockCharacter();
    void Home();

private:
    void refresh_cash();
};

}  // namespace qv
