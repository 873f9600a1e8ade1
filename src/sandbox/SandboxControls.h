#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace qv {

class AudioSource;
class Button;
class Image;
class Light;
class MeshRenderer;
class Text;

// What the sandbox panel does: the text button cycles the panel text, the lamp button switches
// the point lights on and off, the slider sets the hum's volume and shows it, and the two fill
// images run round over game time. The scene set-up fills in the references; a missing one is
// skipped.
class SandboxControls : public Component {
public:
    Text* SandboxText = nullptr;
    Button* LampsButton = nullptr;
    Text* VolumeText = nullptr;
    AudioSource* Hum = nullptr;
    std::vector<Light*> Lamps;
    std::vector<MeshRenderer*> LampBulbs;  // the lamp heads: bright while their light is on
    Image* RadialFill = nullptr;
    Image* HorizontalFill = nullptr;
    float fill_seconds = 4.0f;  // game seconds for a fill image to go from empty to full, > 0

    SandboxControls();

    // The texts the panel cycles through, first one shown at start.
    static const std::vector<std::string>& messages();

    // Operations bound to the panel's buttons (the console presses them by these names).
    void ChangeText();
    void ToggleLamps();

    // Enables or disables every lamp's Light component and dims its bulb.
    void set_lamps(bool on);
    bool lamps_on() const { return lamps_on_; }
    // 0..1, heard volume of the hum; the volume slider's change listener.
    void set_volume(float volume);
    int message_index() const { return message_; }

    void start() override;
    void update() override;

private:
    int message_ = 0;
    bool lamps_on_ = true;
};

}  // namespace qv
