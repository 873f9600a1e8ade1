/*
 * Simulates a car as one rigid chassis box on four ray-cast springs, with Bullet's
 * btRaycastVehicle working out suspension and tyre friction. set_input() stores cleaned pedal
 * values and update() eases the steering angle, while the drive forces come from Impl, which is
 * registered with the physics world as a substep listener. Its before_substep() turns the stored
 * input into engine force and brake impulse per wheel, and after_substep() derives the reported
 * velocity and the drawn wheel spin. Vehicle, ray caster and chassis are linked by raw pointers,
 * so the order of set-up and tear-down matters.
 */
#include "platform/vehicle/VehicleSim.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/app/JoinProblems.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/PhysicsAccess.h"

namespace qv {

using namespace physics_detail;

namespace {

constexpr float kGravity = 9.81f;          // m/s², for the suspension force cap
constexpr float kKmh = 1.0f / 3.6f;        // m/s per km/h
constexpr float kStopped = 1.0f * kKmh;    // m/s: below this, throttle may change direction
constexpr float kHoldSpeed = 0.5f * kKmh;  // m/s: below this, no throttle means held still
constexpr float kDeadZone = 0.02f;         // input magnitudes below this count as 0

// Wheels hang from the chassis ends; Bullet needs the down and axle directions in car space.
const btVector3 kWheelDown(0, -1, 0);
const btVector3 kWheelAxle(1, 0, 0);  // with +Y up this makes -Z the rolling direction

// Wheel numbers run front pair first, left before right: 0 and 1 steer, 2 and 3 take the
// handbrake. update() steers 0 and 1 by number, so a new order must change there too.
bool is_front(int wheel) {
    return wheel < 2;
}
bool is_left(int wheel) {
    return wheel % 2 == 0;
}

// NaN is caught first because it would pass through both the clamp and the dead-zone test.
// Infinities end at a bound. The dead zone is not rescaled: 0.019 gives 0, 0.02 stays 0.02.
float clean(float value, float low, float high) {
    if (std::isnan(value)) return 0.0f;
    value = std::clamp(value, low, high);
    return std::abs(value) < kDeadZone ? 0.0f : value;
}

// Engine force share left at speed `v` of a top speed `top` (both m/s): full at rest, none at
// the top.
float taper(float v, float top) {
    // Negative speeds count as rest, so a car rolling against its drive direction gets full force.
    // At half the top speed r = 0.5 and 0.75 of the force is left.
    const float r = std::max(v, 0.0f) / top;
    return std::clamp(1.0f - r * r, 0.0f, 1.0f);
}

// Wheel rays hit solid colliders only: a trigger volume (a parking bay, a checkpoint) is not
// ground, and the car's own chassis is skipped.
class SolidRaycaster final : public btVehicleRaycaster {
public:
    explicit SolidRaycaster(btCollisionWorld& world) : world_(world) {}
    void ignore(const btCollisionObject* object) { ignore_ = object; }

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        SegmentHit hit;
        // Bullet reads the returned pointer as a hit flag: null means the wheel is in the air. On
        // a hit, the fraction along the ray gives it the suspension length.
        if (!closest_solid_hit(world_, from, to, ignore_, hit)) return nullptr;
        result.m_hitPointInWorld = hit.point;
        result.m_hitNormalInWorld = hit.normal;
        result.m_distFraction = hit.fraction;
        return const_cast<btCollisionObject*>(hit.object);
    }

private:
    btCollisionWorld& world_;
    const btCollisionObject* ignore_ = nullptr;
};

}  // namespace

// Owns the Bullet side of the car and receives the substep calls. It stays registered with the
// world from the end of its constructor to the start of its destructor.
struct VehicleSim::Impl final : SubstepListener {
    Impl(PhysicsWorld& physics, const VehicleSettings& s, const glm::vec3& position,
         const glm::quat& rotation, std::uint64_t user_value)
        : world(physics),
          settings(s),
          user(user_value),
          height(qv::rest_height(s)),
          sag(s.mass * kGravity / (4.0f * s.suspension_stiffness)),
          raycaster(Access::dynamics_world(physics)) {
        BodySettings chassis_settings;
        chassis_settings.type = BodyType::dynamic;
        chassis_settings.parts = {
            ShapePart{Shape::box(s.chassis_half_extents), glm::vec3(0.0f, s.chassis_offset, 0.0f)}};
        chassis_settings.mass = s.mass;
        chassis_settings.friction = 0.5f;
        chassis_settings.restitution = 0.05f;
        chassis_settings.linear_damping = 0.0f;  // drag and rolling resistance do this
        chassis_settings.angular_damping = 0.05f;
        chassis_settings.can_sleep = false;  // the wheels push it every substep
        // The given position is on the ground, so the body origin is raised by the rest height
        // along the car's own up axis.
        chassis_settings.position = position + rotation * glm::vec3(0.0f, height, 0.0f);
        chassis_settings.rotation = rotation;
        chassis_settings.user = user;
        body = world.add_body(chassis_settings);
        chassis = &Access::rigid_body(world, body, "VehicleSim");
        // Must happen before the first ray is cast, since the wheel rays may start inside the
        // chassis box.
        raycaster.ignore(chassis);

        vehicle = std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning{}, chassis,
                                                     &raycaster);
        // Indices of the right, up and forward axes: X, Y and Z.
        vehicle->setCoordinateSystem(0, 1, 2);
        const float wheelbase = s.front_axle + s.rear_axle;
        for (int i = 0; i < kWheelCount; ++i) {
            // Share of the weight on this wheel's axle, so both axles sag alike.
            const float share = is_front(i) ? s.rear_axle / wheelbase : s.front_axle / wheelbase;
            btRaycastVehicle::btVehicleTuning tuning;
            // Bullet's spring and damper rates are per kg of chassis mass.
            tuning.m_suspensionStiffness = s.suspension_stiffness * 2.0f * share / s.mass;
            tuning.m_suspensionCompression = s.suspension_damping * 2.0f * share / s.mass;
            tuning.m_suspensionDamping = tuning.m_suspensionCompression;
            tuning.m_maxSuspensionTravelCm = s.suspension_max_travel * 100.0f;
            tuning.m_frictionSlip = s.friction_slip;
            // A wheel carries roughly a quarter of the weight at rest, so this cap is about twelve
            // times its resting load.
            tuning.m_maxSuspensionForce = 3.0f * s.mass * kGravity;  // only a hard landing
            const btVector3 hard_point(is_left(i) ? -0.5f * s.track_width : 0.5f * s.track_width,
                                       s.wheel_connection_height,
                                       is_front(i) ? -s.front_axle : s.rear_axle);
            btWheelInfo& wheel =
                vehicle->addWheel(hard_point, kWheelDown, kWheelAxle, s.suspension_rest_length,
                                  s.wheel_radius, tuning, is_front(i));
            wheel.m_rollInfluence = s.roll_influence;
            // For rear drive the inner comparison is false, which matches the wheels where
            // is_front is false; front drive matches the other pair.
            driven[static_cast<std::size_t>(i)] =
                s.drive == DriveWheels::all || (s.drive == DriveWheels::front) == is_front(i);
        }
        // Comes out as 2 or 4, so the divisions by it in before_substep() never meet zero.
        driven_count = static_cast<int>(std::count(driven.begin(), driven.end(), true));
        // Wheel state has to be filled in before the world can step the vehicle or a caller can
        // ask for a wheel transform.
        settle_wheels();
        Access::dynamics_world(world).addAction(vehicle.get());
        Access::add_listener(world, *this);
    }

    // Undoes the constructor in reverse. The world must stop calling the listener and the action
    // first, and the vehicle goes before the body because it holds a raw pointer to the chassis.
    ~Impl() {
        Access::remove_listener(world, *this);
        Access::dynamics_world(world).removeAction(vehicle.get());
        vehicle.reset();
        world.remove_body(body);
    }

    // A disabled collider counts as frozen too, so both the drive and the steering stop in that
    // state, not just while kinematic.
    bool frozen() const { return world.is_kinematic(body) || !world.collider_enabled(body); }

    btVector3 forward_ws() const {
        return chassis->getWorldTransform().getBasis() * btVector3(0, 0, -1);
    }

    float forward_speed() const { return chassis->getLinearVelocity().dot(forward_ws()); }

    // Wheels drawn at their resting sag until the next substep casts their rays.
    void settle_wheels() {
        // Restarting from the current origin keeps a placement jump from being reported as motion
        // by the next after_substep().
        last_origin = chassis->getWorldTransform().getOrigin();
        motion = btVector3(0, 0, 0);
        for (int i = 0; i < kWheelCount; ++i) {
            // Refreshes the world-space hard point and wheel direction from the chassis, which
            // wheel_transform() reads. It also clears contact, so the resting values are written
            // after it.
            vehicle->updateWheelTransform(i, false);
            btWheelInfo& wheel = vehicle->getWheelInfo(i);
            wheel.m_raycastInfo.m_suspensionLength = settings.suspension_rest_length - sag;
            wheel.m_suspensionRelativeVelocity = 0.0f;
            wheel.m_raycastInfo.m_isInContact = false;
            wheel.m_deltaRotation = 0.0f;
            wheel.m_steering = 0.0f;
        }
    }

    void before_substep(float dt) override {
        // Bullet keeps the last force and brake set on a wheel, so they are cleared here rather
        // than left to act when the car is released.
        if (frozen()) {
            for (int i = 0; i < kWheelCount; ++i) {
                vehicle->applyEngineForce(0.0f, i);
                vehicle->setBrake(0.0f, i);
            }
            return;
        }
        const VehicleSettings& s = settings;
        const float v = forward_speed();
        float brake = input.brake;
        float engine = 0.0f;  // N over the driven wheels; negative drives backwards
        // Throttle against the direction of travel acts as a brake until the car is nearly
        // stopped. Rolling back at 5 km/h with throttle 1 brakes fully; at 0.5 km/h the engine
        // already pulls forwards.
        if (input.throttle > 0.0f) {
            if (v < -kStopped) {
                brake = std::max(brake, input.throttle);
            } else {
                engine = input.throttle * s.max_engine_force * taper(v, s.top_speed * kKmh);
            }
        } else if (input.throttle < 0.0f) {
            if (v > kStopped) {
                brake = std::max(brake, -input.throttle);
            } else {
                engine = input.throttle * s.max_engine_force * s.reverse_force_factor *
                         taper(-v, s.reverse_top_speed * kKmh);
            }
        }
        // Braking wins over the engine, so pressing both pedals never drives the car.
        if (brake > 0.0f || input.handbrake) engine = 0.0f;

        // Bullet takes brakes as the largest impulse a wheel may apply in the substep (N·s).
        float wheel_brake = brake * s.max_brake_force * 0.25f;
        // With no pedal the engine holds the driven wheels back (N on each).
        float engine_brake = 0.0f;
        // The exact comparison with 0 works because clean() snaps small throttle values to 0.
        if (input.throttle == 0.0f && std::abs(v) < kHoldSpeed) {
            wheel_brake = s.max_brake_force * 0.25f;  // holding brake: no creep, no rocking
        } else {
            // Rolling resistance replaces a missing pedal brake and is not added to one, while
            // engine braking below comes on top of either.
            if (wheel_brake == 0.0f) wheel_brake = s.rolling_resistance * 0.25f;
            if (input.throttle == 0.0f) {
                // The setting is a deceleration in m/s², so mass turns it into a force: 1200 kg at
                // 0.5 m/s² is 600 N, or 300 N on each of two driven wheels.
                engine_brake = s.mass * s.engine_braking / static_cast<float>(driven_count);
            }
        }
        for (int i = 0; i < kWheelCount; ++i) {
            const bool is_driven = driven[static_cast<std::size_t>(i)];
            const bool drives = is_driven && engine != 0.0f;
            // Bullet ignores the brake of a wheel with engine force, so under power only undriven
            // wheels feel rolling resistance. flat_out_kmh() in the car catalogue counts its
            // losses the same way; change both together.
            float b = drives ? 0.0f : wheel_brake + (is_driven ? engine_brake : 0.0f);
            // Each rear wheel gets at least twice what a full brake pedal would give it; the front
            // wheels keep their own value.
            if (input.handbrake && !is_front(i)) b = std::max(b, s.max_brake_force * 0.5f);
            vehicle->applyEngineForce(drives ? engine / static_cast<float>(driven_count) : 0.0f, i);
            // Force times time gives the impulse: 2000 N over a 1/60 s substep is about 33 N·s.
            vehicle->setBrake(b * dt, i);
        }

        const btVector3 velocity = chassis->getLinearVelocity();
        // Length times vector makes drag grow with the square of speed while pointing against the
        // motion; at rest it is zero. The catalogue's top speed search uses the same law.
        chassis->applyCentralForce(-s.drag * velocity.length() * velocity);
    }

    void after_substep(float dt) override {
        // Bullet's velocity already holds the next substep's suspension push; report how the
        // car actually moved instead.
        const btVector3 now = chassis->getWorldTransform().getOrigin();
        motion = (now - last_origin) / dt;
        last_origin = now;

        // Wheel spin for drawing: rolling without slip; a wheel in the air keeps turning.
        const btQuaternion body_rotation = chassis->getWorldTransform().getRotation();
        for (int i = 0; i < kWheelCount; ++i) {
            const btWheelInfo& wheel = vehicle->getWheelInfo(i);
            auto index = static_cast<std::size_t>(i);
            if (wheel.m_raycastInfo.m_isInContact) {
                const btVector3 rolling =
                    quatRotate(body_rotation * btQuaternion(btVector3(0, 1, 0), wheel.m_steering),
                               btVector3(0, 0, -1));
                // Despite its name, getVelocityInLocalPoint takes an offset from the centre of
                // mass in world axes. Taking the speed at the wheel includes yaw, so outer wheels
                // turn faster in a bend.
                const btVector3 at =
                    wheel.m_raycastInfo.m_hardPointWS - chassis->getCenterOfMassPosition();
                // Rolling towards -Z is a negative turn about +X, hence the minus: 10 m/s on a 0.3
                // m wheel gives about -33 rad/s.
                spin_rate[index] =
                    -chassis->getVelocityInLocalPoint(at).dot(rolling) / settings.wheel_radius;
            } else {
                // The decay is per substep, not per second: after 60 substeps about 55% of the
                // rate is left.
                spin_rate[index] *= 0.99f;
            }
            // Wrapping to -π..π keeps the float precise on long drives; 3.5 rad becomes about
            // -2.78, the same pose.
            spin[index] = std::remainder(spin[index] + spin_rate[index] * dt, 2.0f * SIMD_PI);
        }
    }

    PhysicsWorld& world;
    VehicleSettings settings;
    std::uint64_t user;
    float height;  // m, rest_height(settings)
    float sag;     // m each spring compresses at rest
    BodyId body;
    // Borrowed: the world owns the body, and the pointer is valid until remove_body().
    btRigidBody* chassis = nullptr;
    // Declared before the vehicle, which keeps a pointer to it, so that it is destroyed later.
    SolidRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::array<bool, kWheelCount> driven{};
    int driven_count = 0;
    DriveInput input;
    float steer = 0.0f;                          // rad, positive = right
    std::array<float, kWheelCount> spin{};       // rad about the axle
    // Kept between substeps so that a wheel leaving the ground can go on from its last rate.
    std::array<float, kWheelCount> spin_rate{};  // rad/s
    btVector3 last_origin{0, 0, 0};
    btVector3 motion{0, 0, 0};  // m/s over the last substep
};

VehicleSim::VehicleSim(PhysicsWorld& world, const VehicleSettings& settings,
                       const glm::vec3& position, const glm::quat& rotation, std::uint64_t user) {
    // Checked before Impl exists, so a rejected car leaves no body, action or listener in the
    // world.
    const auto problems = check(settings);
    if (!problems.empty()) throw std::invalid_argument("VehicleSim: " + join_problems(problems));
    impl_ = std::make_unique<Impl>(world, settings, position, rotation, user);
}

VehicleSim::~VehicleSim() = default;

// The values stay in force for all following substeps until the next call, and input() returns
// them as cleaned here.
void VehicleSim::set_input(const DriveInput& input) {
    impl_->input.throttle = clean(input.throttle, -1.0f, 1.0f);
    impl_->input.brake = clean(input.brake, 0.0f, 1.0f);
    impl_->input.steer = clean(input.steer, -1.0f, 1.0f);
    impl_->input.handbrake = input.handbrake;
}

const DriveInput& VehicleSim::input() const {
    return impl_->input;
}

void VehicleSim::update(float dt) {
    // Written as a negated test so that NaN and infinity are refused along with negative times.
    // Zero is allowed and leaves the angle as it is.
    if (!(std::isfinite(dt) && dt >= 0.0f)) {
        throw std::invalid_argument("VehicleSim::update: dt = " + std::to_string(dt) +
                                    " must be >= 0 seconds");
    }
    Impl& c = *impl_;
    if (c.frozen()) return;
    const VehicleSettings& s = c.settings;
    const float kmh = std::abs(c.forward_speed()) * 3.6f;
    float limit = 1.0f;
    // Steering lock shrinks linearly with speed, reversing included. With full lock up to 30 km/h,
    // a top speed of 150 and a fraction of 0.3, 90 km/h gives t = 0.5 and a limit of 0.65.
    if (kmh > s.full_lock_speed) {
        const float t =
            std::min((kmh - s.full_lock_speed) / (s.top_speed - s.full_lock_speed), 1.0f);
        limit = 1.0f + t * (s.top_speed_steer_fraction - 1.0f);
    }
    const float target = c.input.steer * s.max_steer_angle * limit;
    const float most = s.steering_speed * dt;
    // Moves by at most the rate limit and lands exactly on the target without overshoot: at 2
    // rad/s, a 1/60 s frame allows 0.033 rad.
    c.steer += std::clamp(target - c.steer, -most, most);
    // Bullet turns a wheel about +Y, which swings the -Z rolling direction to the left.
    c.vehicle->setSteeringValue(-c.steer, 0);
    c.vehicle->setSteeringValue(-c.steer, 1);
}

// Stored input is not cleared, so a throttle still held drives the car again from the next
// substep.
void VehicleSim::place(const glm::vec3& ground_position, const glm::quat& rotation) {
    Impl& c = *impl_;
    // Normalised so that the height offset keeps its length.
    const glm::quat r = glm::normalize(rotation);
    c.world.set_transform(c.body, ground_position + r * glm::vec3(0.0f, c.height, 0.0f), rotation);
    c.steer = 0.0f;
    c.spin.fill(0.0f);
    c.spin_rate.fill(0.0f);
    // Has to follow set_transform(), because it reads the chassis's new position.
    c.settle_wheels();
}

glm::vec3 VehicleSim::position() const {
    return impl_->world.position(impl_->body);
}
glm::quat VehicleSim::rotation() const {
    return impl_->world.rotation(impl_->body);
}
glm::mat4 VehicleSim::transform() const {
    return impl_->world.transform(impl_->body);
}
glm::vec3 VehicleSim::forward() const {
    return to_glm(impl_->forward_ws());
}
float VehicleSim::speed_kmh() const {
    return impl_->forward_speed() * 3.6f;
}
// Zero after construction or place() until a substep has run. speed_kmh() uses Bullet's own
// velocity instead, so the two can differ slightly.
glm::vec3 VehicleSim::linear_velocity() const {
    return to_glm(impl_->motion);
}
float VehicleSim::steer_angle() const {
    return impl_->steer;
}

glm::mat4 VehicleSim::wheel_transform(int index) const {
    if (index < 0 || index >= kWheelCount) {
        throw std::out_of_range("VehicleSim::wheel_transform: wheel " + std::to_string(index) +
                                " is outside 0..3");
    }
    const Impl& c = *impl_;
    const btWheelInfo& wheel = c.vehicle->getWheelInfo(index);
    const btVector3 centre =
        wheel.m_raycastInfo.m_hardPointWS +
        wheel.m_raycastInfo.m_wheelDirectionWS * wheel.m_raycastInfo.m_suspensionLength;
    // Applied right to left: spin about the axle, then steering about the car's up axis, then the
    // body's rotation. Swapping the first two would make a steered wheel wobble as it spins.
    const btQuaternion rotation =
        c.chassis->getWorldTransform().getRotation() *
        btQuaternion(btVector3(0, 1, 0), wheel.m_steering) *
        btQuaternion(btVector3(1, 0, 0), c.spin[static_cast<std::size_t>(index)]);
    return to_glm(btTransform(rotation, centre));
}

// Reports the latest ray result, so it is false after construction or place() until a substep
// casts the rays again.
bool VehicleSim::wheel_on_ground(int index) const {
    if (index < 0 || index >= kWheelCount) {
        throw std::out_of_range("VehicleSim::wheel_on_ground: wheel " + std::to_string(index) +
                                " is outside 0..3");
    }
    return impl_->vehicle->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

BodyId VehicleSim::body() const {
    return impl_->body;
}
std::uint64_t VehicleSim::user() const {
    return impl_->user;
}
float VehicleSim::rest_height() const {
    return impl_->height;
}

void VehicleSim::set_kinematic(bool kinematic) {
    impl_->world.set_kinematic(impl_->body, kinematic);
}

bool VehicleSim::is_kinematic() const {
    return impl_->world.is_kinematic(impl_->body);
}

const VehicleSettings& VehicleSim::settings() const {
    return impl_->settings;
}

}  // namespace qv
