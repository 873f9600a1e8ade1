#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

namespace qv {

enum class Key : std::size_t {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    Escape,
    F3,
    F11,
    F12,
    Count
};

// What the player is holding this frame, collected once per frame by the window's input code.
// Headless runs leave it at rest (the console drives instead).
struct InputState {
    std::array<bool, static_cast<std::size_t>(Key::Count)> held{};
    bool held_key(Key k) const { return held[static_cast<std::size_t>(k)]; }

    glm::vec2 pointer{640.0f, 360.0f};  // reference points (1280x720), mouse or first finger
    bool pointer_held = false;

    // Everything pressing the screen now (fingers, and the held mouse as slot 0), in reference
    // points: on-screen driving controls are held by several fingers at once.
    struct Touch {
        bool active = false;
        glm::vec2 position{0.0f};
    };
    std::array<Touch, 10> touches{};
    // A finger going down, moving (`down`) or lifting, kept in the slot it went down in, 1..9
    // (slot 0 is the mouse). Finger ids are arbitrary 64-bit numbers, negative ones included,
    // and some platforms number every new touch afresh: an id is matched to the slot holding
    // it, so a second finger never takes a held one's place. A tenth finger is left out until
    // one lifts. Answers the finger's slot, none when it has none.
    std::optional<std::size_t> finger(std::int64_t id, bool down, glm::vec2 position) {
        std::optional<std::size_t> slot;
        for (std::size_t s = 1; s < touches.size() && !slot; ++s) {
            if (touches[s].active && finger_ids[s] == id) slot = s;
        }
        for (std::size_t s = 1; s < touches.size() && !slot && down; ++s) {
            if (!touches[s].active) slot = s;
        }
        if (slot) {
            touches[*slot] = {down, position};
            finger_ids[*slot] = id;
        }
        return slot;
    }
    std::array<std::int64_t, 10> finger_ids{};  // the finger each active slot holds

    bool gamepad = false;           // a controller is connected
    float gamepad_steer = 0.0f;     // -1..1, left stick or d-pad
    float gamepad_throttle = 0.0f;  // 0..1, right trigger
    float gamepad_brake = 0.0f;     // 0..1, left trigger
};

}  // namespace qv
