/*
 * Carries out the sandbox panel's actions and animates its two fill images. Button presses arrive
 * through names bound in the constructor, start() pushes the initial state into the widgets, and
 * update() derives both fills from the game clock alone, so they hold no progress of their own.
 */
#include "sandbox/SandboxControls.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Widgets.h"

namespace qv {

namespace {

// Bulb colour while lit and while off (its material is unlit, so this is what the player sees).
constexpr glm::vec4 kBulbOff{0.25f, 0.25f, 0.27f, 1.0f};

}  // namespace

SandboxControls::SandboxControls() {
    bind("ChangeText", &SandboxControls::ChangeText);
    bind("ToggleLamps", &SandboxControls::ToggleLamps);
}

const std::vector<std::string>& SandboxControls::messages() {
    static const std::vector<std::string> all = {
        "Hello from the sandbox",
        "The button changed me",
        "Round once more",
    };
    return all;
}

void SandboxControls::ChangeText() {
    // Wraps from the last text to the first: with three texts, index 2 goes to 0.
    message_ = (message_ + 1) % static_cast<int>(messages().size());
    if (SandboxText) SandboxText->text = messages()[message_];
}

void SandboxControls::ToggleLamps() {
    set_lamps(!lamps_on_);
}

void SandboxControls::set_lamps(bool on) {
    lamps_on_ = on;
    // Lamps and bulbs are paired by index. A null lamp skips its bulb too, and lamps beyond the
    // end of LampBulbs still switch.
    for (std::size_t i = 0; i < Lamps.size(); ++i) {
        if (!Lamps[i]) continue;
        Lamps[i]->set_enabled(on);
        if (i < LampBulbs.size() && LampBulbs[i]) {
            LampBulbs[i]->material().colour = on ? glm::vec4(Lamps[i]->colour, 1.0f) : kBulbOff;
        }
    }
    if (LampsButton) LampsButton->label = on ? "Lamps: on" : "Lamps: off";
}

void SandboxControls::set_volume(float volume) {
    if (Hum) Hum->set_volume(volume);
    // Read back from the source so the label shows the volume it holds, not the one requested.
    const float heard = Hum ? Hum->volume() : volume;
    if (VolumeText) {
        VolumeText->text = "Volume " + std::to_string(std::lround(heard * 100.0f)) + "%";
    }
}

void SandboxControls::start() {
    if (SandboxText) SandboxText->text = messages()[message_];
    set_lamps(lamps_on_);
    set_volume(Hum ? Hum->volume() : 0.0f);
}

void SandboxControls::update() {
    const double t = clock().time();
    // A period of zero or less would break the division, so it falls back to 4 seconds.
    const double period = fill_seconds > 0.0f ? fill_seconds : 4.0;
    // The ring fills clockwise and starts again; the bar fills and empties.
    const float phase = static_cast<float>(std::fmod(t, period) / period);
    if (RadialFill) RadialFill->fill_amount = phase;
    // Rises to 1 at half the period, then falls: phases 0.25 and 0.75 both give 0.5.
    const float there_and_back = phase < 0.5f ? phase * 2.0f : 2.0f - phase * 2.0f;
    if (HorizontalFill) HorizontalFill->fill_amount = there_and_back;
}

}  // namespace qv
