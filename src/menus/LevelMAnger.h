#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace qv {

class GameObject;
class Text;

// A plainer car screen: browse the five cars, buy cars 1 to 3 with cash at its own prices, pick
// one. No video unlock and no not-enough-cash panel: a purchase it cannot make does nothing.
class LevelMAnger : public Component {
public:
    // Prices by car number; 0 = not for sale here.
    static constexpr std::int32_t kPrices[5] = {0, 3000, 6000, 9000, 0};

    std::vector<GameObject*> Car;
    std::vector<GameObject*> Specs;
    std::vector<GameObject*> UnlockImage;
    std::int32_t i = 0;
    GameObject* SelectBtn = nullptr;
    Text* score = nullptr;
    GameObject* UnlockButton = nullptr;

    LevelMAnger();
    void start() override;
    void update() override;

    void NextCharacter();
    void PreviousCharacter();
    void SelectCharcter();
    void UnlockCharacter();
    void Home();

private:
    void step_car(int delta);
    void refresh_cash();
};

}  // namespace qv
