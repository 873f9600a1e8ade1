#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace qv {

class Button;
class GameObject;
class Text;

// The car-purchase screen: six cars, the first free, the others bought once with cash.
class Garage : public Component {
public:
    static inline std::int32_t carselection = 0;  // car shown: 0 = the free one, 1..5 for sale

    Button* nextbutton = nullptr;
    GameObject* purchaseItem = nullptr;
    GameObject* lessCashPanel = nullptr;
    std::vector<GameObject*> Cars;       // 6 models: entry N-1 shows car N
    std::vector<GameObject*> lockImage;  // 5 lock images: entry N-2 belongs to car N
    Text* score = nullptr;

    // Price of garage car N (1..6): 1000 times (N-1).
    static std::int32_t price(int car) { return 1000 * (car - 1); }

    Garage();
    void start() override;

    void Clickcar1();
    void Clickcar2() { choose(2); }
    void Clickcar3() { choose(3); }
    void Clickcar4() { choose(4); }
    void Clickcar5() { choose(5); }
    void Clickcar6() { choose(6); }
    void PurchaseItem();
    void NextBtn();
    void HomeBtn();

private:
    void choose(int car);
    void show_only(int car);
    void hide_locks();
    void set_next(bool enabled);
};

}  // namespace qv
