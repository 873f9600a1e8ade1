#pragma once

#include "platform/scene/Component.h"

namespace qv {

class GameObject;
class Text;

// A line along the bottom of every screen while progress cannot be saved: why, and how many
// changes wait to be written. Hidden while every change is on disk.
class SaveStatusStrip : public Component {
public:
    GameObject* strip = nullptr;  // shown and hidden
    Text* message = nullptr;

    void start() override;
    void update() override;

private:
    void show();
};

}  // namespace qv
