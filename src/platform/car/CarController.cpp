/*
 * Runs the car's VehicleSim from callbacks made around each physics step: before it, the input
 * sources are merged and handed to the simulation; after it, chassis and wheel poses are written
 * back to the scene. The car's transform is thus both output and command, and `last_written_`
 * tells the two apart. All of it hinges on `sim_`, created in awake() and dropped in on_destroy();
 * while it is null the queries answer with neutral values.
 */
#include "platform/car/CarController.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/vehicle/VehicleSim.h"

namespace qv {

namespace {

// Leaves scale out, so rescaling the object does not count as moving the car.
glm::mat4 pose(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

// The player's own controls together. `steer` gets the analog sources (gamepad stick, tilt, the
// on-screen wheel); `held_steer` the on/off ones (keys, the < > buttons), which the ramp doses.
DriveInput player_input(const InputState& in, bool touch_fresh, float& held_steer) {
    DriveInput d;
    const float up = (in.held_key(Key::Up) || in.held_key(Key::W)) ? 1.0f : 0.0f;
    const float down = (in.held_key(Key::Down) || in.held_key(Key::S)) ? 1.0f : 0.0f;
    const float right = (in.held_key(Key::Right) || in.held_key(Key::D)) ? 1.0f : 0.0f;
    const float left = (in.held_key(Key::Left) || in.held_key(Key::A)) ? 1.0f : 0.0f;
    // The gamepad's brake pulls the throttle towards reverse; `d.brake` comes from Space and the
    // touch pedal alone.
    d.throttle = up - down + in.gamepad_throttle - in.gamepad_brake;
    d.steer = in.gamepad_steer;
    d.brake = in.held_key(Key::Space) ? 1.0f : 0.0f;
    const DriveInput t = touch_fresh ? CarController::touch_input : DriveInput{};
    held_steer = right - left + (touch_fresh ? CarController::touch_steer_held : 0.0f);
    // Sources add up before the clamp: W plus the touch gas gives 2, cut to 1, while W against the
    // touch reverse cancels to 0.
    d.throttle = std::clamp(d.throttle + t.throttle, -1.0f, 1.0f);
    d.steer = std::clamp(d.steer + t.steer, -1.0f, 1.0f);
    d.brake = std::clamp(d.brake + t.brake, 0.0f, 1.0f);
    return d;
}

}  // namespace

CarController::CarController() = default;
CarController::~CarController() {
    // Often the second call; the null check on `sim_` makes it harmless then.
    on_destroy();
}

glm::mat4 CarController::ground_pose() const {
    return pose(object().transform());
}

void CarController::awake() {
    PhysicsSystem* physics = engine().system<PhysicsSystem>();
    if (!physics || sim_) return;
    const Transform& t = object().transform();
    // The actor comes first because the simulation is built with its id. The callbacks capture
    // `this`, so the actor must be removed before the component dies.
    actor_ = physics->add_actor(
        object(), [this](float dt) { before_step(dt); }, [this] { after_step(); },
        [this] { sim_.reset(); });
    sim_ = std::make_unique<VehicleSim>(physics->world(), settings, t.position(), t.rotation(),
                                        actor_);
    // Otherwise the initial zero matrix would differ from the pose and the first step would count
    // as a placement.
    last_written_ = ground_pose();
}

void CarController::on_destroy() {
    if (!sim_) return;
    if (PhysicsSystem* physics = engine().system<PhysicsSystem>()) physics->remove_actor(actor_);
    sim_.reset();
}

DriveInput CarController::next_input() {
    if (held_input) {
        // Held input skips the ramp, so old key steering must not linger for when the player takes
        // over again.
        ramp_.reset();
        return *held_input;
    }
    float held_steer = 0.0f;
    DriveInput d;
    if (held_keys) {
        d = *held_keys;
        held_steer = d.steer;
        // Moved to `held_steer`, or it would count twice: once raw, once ramped.
        d.steer = 0.0f;
    } else {
        // Controls hidden behind a panel stop writing; what they last held must not stick.
        const bool fresh = touch_frame + 1 >= clock().frame_count();
        // Touch input may be one frame old: written in frame 99, it still counts in 100 but not in
        // 101.
        d = player_input(engine().input(), fresh, held_steer);
    }
    d.steer = std::clamp(d.steer + ramp_.step(held_steer), -1.0f, 1.0f);
    return d;
}

void CarController::before_step(float dt) {
    // `last_written_` stays as it was while inactive, so a move made meanwhile is noticed at the
    // first active step.
    if (!object().active_in_hierarchy()) return;
    // The game placed the car (a level's start, the console): put the vehicle there at rest.
    if (ground_pose() != last_written_) {
        sim_->place(object().transform().position(), object().transform().rotation());
        ++placements_;
        ramp_.reset();
    }
    // A run's recorder keeps what the car is given; its replay gives what was kept instead.
    input_ = tap ? tap->pass(next_input()) : next_input();
    // next_input() has run exactly once by here, with or without a tap; a second call would
    // advance the ramp twice in one step.
    sim_->set_input(input_);
    sim_->update(dt);
}

void CarController::after_step() {
    if (object().active_in_hierarchy()) write_transform();
}

void CarController::write_transform() {
    Transform& t = object().transform();
    const glm::quat rot = sim_->rotation();
    t.set_rotation(rot);
    // The offset is turned with the car, so on a slope the origin drops along the car's own down
    // axis.
    t.set_position(sim_->position() - rot * glm::vec3(0, sim_->rest_height(), 0));
    // Read back from the transform rather than from the simulation, so rounding in the setters
    // cannot fail the exact comparison in before_step().
    last_written_ = ground_pose();
    // Needs the car's new pose, set above. The results are local to the car, which fits wheels
    // parented directly to it.
    const glm::mat4 inv = glm::inverse(t.world_matrix());
    for (int w = 0; w < 4; ++w) {
        if (!wheels[w]) continue;
        const glm::mat4 local = inv * sim_->wheel_transform(w);
        wheels[w]->transform().local_position = glm::vec3(local[3]);
        wheels[w]->transform().local_rotation = glm::normalize(glm::quat_cast(glm::mat3(local)));
    }
}

void CarController::update() {
    if (engine_sound && sim_) {
        const float speed = std::abs(sim_->speed_kmh());
        // Pitch is 0.8 at rest and 1.8 at 45 km/h, the same in reverse.
        engine_sound->set_pitch(0.8f + speed / 45.0f);
        if (!engine_sound->is_playing()) engine_sound->play();
    }
}

void CarController::set_kinematic(bool kinematic) {
    if (sim_) sim_->set_kinematic(kinematic);
}

bool CarController::is_kinematic() const {
    return sim_ && sim_->is_kinematic();
}

BodyId CarController::body() const {
    return sim_ ? sim_->body() : BodyId{};
}

float CarController::steer_angle() const {
    return sim_ ? sim_->steer_angle() : 0.0f;
}

float CarController::speed_kmh() const {
    return sim_ ? sim_->speed_kmh() : 0.0f;
}

}  // namespace qv
