#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

// Plain data of the physics world: handles, shapes, body and trigger settings, and what a step
// reports back. Units: metres, kilograms, seconds; Y is up.

namespace qv {

// Handles stay unique: a removed body's id never names a later body (the generation differs).
// A default-constructed id names nothing.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = none
    bool valid() const { return generation != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};

struct TriggerId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = none
    bool valid() const { return generation != 0; }
    friend bool operator==(TriggerId, TriggerId) = default;
};

enum class ShapeKind : std::uint8_t {
    box,       // half_extents
    cylinder,  // radius and half_height, axis along local Y
    sphere,    // radius
};

// One primitive. Only the fields of its kind are read; all of them are metres and must be > 0.
struct Shape {
    ShapeKind kind = ShapeKind::box;
    glm::vec3 half_extents{0.5f};
    float radius = 0.5f;
    float half_height = 0.5f;

    static Shape box(glm::vec3 half_extents);
    static Shape cylinder(float radius, float half_height);
    static Shape sphere(float radius);
};

// A primitive placed in its body's local space. A body of one part at the origin is a plain
// shape; anything else becomes a compound, which is how a centre of mass is moved off a shape's
// middle (the body origin is the centre of mass).
struct ShapePart {
    Shape shape;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class BodyType : std::uint8_t {
    fixed,      // never moves by itself; the caller may teleport it
    dynamic,    // moved by gravity, contacts and forces; needs a mass
    kinematic,  // moved only by the caller, pushes dynamic bodies out of its way
};

struct BodySettings {
    BodyType type = BodyType::fixed;
    std::vector<ShapePart> parts;  // at least one
    glm::vec3 position{0.0f};      // world position of the body origin
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mass = 0.0f;         // kg; > 0 for dynamic, or for a kinematic body made dynamic later
    float friction = 0.6f;     // 0..10 Coulomb coefficient (the pair uses the product)
    float restitution = 0.0f;  // 0..1 bounciness
    float linear_damping = 0.05f;  // 0..1 fraction of velocity lost per second
    float angular_damping = 0.1f;  // 0..1
    bool can_sleep = true;         // false for bodies driven every step (a car's chassis)
    // Dynamic bodies placed at rest (cones, crates): asleep from the start, so they cost nothing
    // until something touches them.
    bool start_asleep = false;
    std::uint64_t user = 0;  // caller's value, reported back in events and ray hits
};

// A volume that reports bodies entering and leaving it and never pushes anything.
struct TriggerSettings {
    Shape shape;  // box, cylinder or sphere
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t user = 0;
};

enum class OverlapPhase : std::uint8_t { enter, exit };

struct TriggerEvent {
    std::uint64_t trigger_user = 0;
    std::uint64_t other_user = 0;  // the body's user value
    OverlapPhase phase = OverlapPhase::enter;
    TriggerId trigger;
    BodyId other;
};

// Two bodies started (enter) or stopped (exit) touching. `a` was created before `b`.
struct ContactEvent {
    std::uint64_t a_user = 0;
    std::uint64_t b_user = 0;
    OverlapPhase phase = OverlapPhase::enter;
    BodyId a;
    BodyId b;
};

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, facing the ray's start
    float fraction = 0.0f;               // 0..1 along from..to
    std::uint64_t user = 0;
    BodyId body;
};

struct TriggerRayHit {
    glm::vec3 point{0.0f};
    float fraction = 0.0f;  // 0..1 along from..to
    std::uint64_t user = 0;
    TriggerId trigger;
};

// One primitive of a collider or trigger as the debug view draws it. Dimensions as in Shape.
struct DebugShape {
    ShapeKind kind = ShapeKind::box;
    glm::mat4 transform{1.0f};  // world transform of the primitive's centre
    glm::vec3 half_extents{0.0f};
    float radius = 0.0f;
    float half_height = 0.0f;
    bool trigger = false;
    bool kinematic = false;  // bodies only; lets the view colour bodies the caller moves
    std::uint64_t user = 0;
};

std::string_view shape_kind_name(ShapeKind kind);  // "box", "cylinder", "sphere"

// One line per problem naming the field (e.g. "mass = -1 must be > 0 kg for a dynamic body");
// empty when the settings are usable. PhysicsWorld refuses settings with problems.
std::vector<std::string> check(const BodySettings& settings);
std::vector<std::string> check(const TriggerSettings& settings);

}  // namespace qv
