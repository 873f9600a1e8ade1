#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/vehicle/DriveInput.h"

namespace qv {

class CarController;
class GameObject;
class Light;
class MeshRenderer;
class Scene;

enum class CarLamp { head, tail, reverse };

// Which lamps of a car shine, from what its driver holds and how it moves: the brake lamps
// while braking (the brake, or the pedal held against the way it rolls), the reversing lamps
// while backing up or setting off backwards, head and tail lamps at night.
struct CarLampState {
    bool head = false;
    bool tail = false;  // the tail lamps' night glow, dimmer than braking
    bool brake = false;
    bool reverse = false;
};
CarLampState car_lamp_state(const DriveInput& input, float speed_kmh, bool night);

// A lens's colour, RGBA 0..1: unlit when it shines (drawn as is, so it glows even in the dark),
// a lit lens colour when it does not. The tail lamps shine brightest when braking.
glm::vec4 car_lamp_colour(CarLamp lamp, bool shining, bool braking = false);

// The player's car's lamps follow its controller every frame. At night the head lamps' beams
// light the way ahead, and the reversing lamps' beam the way back.
class CarLamps : public Component {
public:
    CarController* car = nullptr;
    MeshRenderer* head = nullptr;
    MeshRenderer* tail = nullptr;
    MeshRenderer* reverse = nullptr;
    Light* head_beams[2] = {};
    Light* reverse_beam = nullptr;
    // Set by the level's mood at its start: night levels drive with the lamps on.
    static inline bool night = false;

    void update() override;
    // The beams as spot lights on children of `car`, a car `size` metres wide, tall and long
    // standing on its origin with its front at -Z; switched off until the lamps shine.
    void add_beams(Scene& scene, GameObject& car, glm::vec3 size);
};

}  // namespace qv
