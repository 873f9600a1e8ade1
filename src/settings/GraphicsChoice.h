#pragma once

#include "platform/app/GraphicsQuality.h"
#include "platform/scene/Component.h"

namespace qv {

class Button;
class Engine;

// The settings panel's graphics button: shows the stored choice ("Graphics: Auto") and steps
// through Auto, High and Low, keeping the choice in the save like the volumes. A new player
// (no entry) gets Auto; an unknown stored number counts as Auto too.
class GraphicsChoice : public Component {
public:
    Button* button = nullptr;  // its label shows the choice

    GraphicsChoice();
    void start() override;
    void NextQuality();

    // The stored choice, put into effect; also run once when the game starts.
    static GraphicsQuality apply_stored(Engine& engine);

private:
    void show(GraphicsQuality q);
};

}  // namespace qv
