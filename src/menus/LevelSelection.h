#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace qv {

class Button;
class GameObject;

// The level-selection screen: three difficulty panels with the 25 level buttons and their locks,
// and the loading sequence with ads that leads into the driving scene.
class LevelSelection : public Component {
public:
    static inline std::int32_t restart = 0;         // 1 = replay the stored level at once
    static inline bool levelSelectionBack = false;  // came back from here to the main menu

    std::vector<GameObject*> Levellocks;  // 24: entry i is the lock image of level i+2
    std::vector<Button*> Levels;          // 24: entry i is the button of level i+2
    GameObject* Begineerpanel = nullptr;  // levels 1-9
    GameObject* Advancepanel = nullptr;   // levels 10-19
    GameObject* ExpertPanel = nullptr;    // levels 20-25
    GameObject* loadingscreen = nullptr;

    LevelSelection();
    void start() override;

    void Level1() { choose_level(1); }
    void Level2() { choose_level(2); }
    void Level3() { choose_level(3); }
    void Level4() { choose_level(4); }
    void Level5() { choose_level(5); }
    void Level6() { choose_level(6); }
    void Level7() { choose_level(7); }
    void Level8() { choose_level(8); }
    void Level9() { choose_level(9); }
    void Level10() { choose_level(10); }
    void Level11() { choose_level(11); }
    void Level12() { choose_level(12); }
    void Level13() { choose_level(13); }
    void Level14() { choose_level(14); }
    void Level15() { choose_level(15); }
    void Level16() { choose_level(16); }
    void Level17() { choose_level(17); }
    void Level18() { choose_level(18); }
    void Level19() { choose_level(19); }
    void Level20() { choose_level(20); }
    void Level21() { choose_level(21); }
    void Level22() { choose_level(22); }
    void Level23() { choose_level(23); }
    void Level24() { choose_level(24); }
    void Level25() { choose_level(25); }
    void BacktoMain();

private:
    void choose_level(int level);
    void choose_panel();
    void show_panel(GameObject* panel);
    void set_locks();
    Sequence LoadingPanel();
};

}  // namespace qv
