/*
 * Builds shapes and checks body and trigger settings before the world accepts them. The two check
 * functions pass one list of messages through small helpers that append a line per problem, so a
 * caller sees all the problems found and not just the first. An empty list means the settings
 * passed.
 */
#include "platform/physics/PhysicsTypes.h"

#include <cmath>
#include <sstream>

namespace qv {

namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The length need not be 1, but a near-zero quaternion has no usable direction. A NaN or infinite
// component makes the length non-finite and fails as well.
bool usable_rotation(const glm::quat& q) {
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    return std::isfinite(length) && length > 1e-6f;
}

void check_positive(std::vector<std::string>& out, const std::string& field, float value) {
    // The explicit finite test is needed for infinity, which would pass the comparison with 0.
    if (!(std::isfinite(value) && value > 0.0f)) {
        std::ostringstream line;
        line << field << " = " << value << " must be > 0 m";
        out.push_back(line.str());
    }
}

void check_range(std::vector<std::string>& out, const std::string& field, float value, float low,
                 float high) {
    // Both ends are allowed: a restitution of 1 passes, while 1.5 gives "restitution = 1.5 is
    // outside 0..1".
    if (!(std::isfinite(value) && value >= low && value <= high)) {
        std::ostringstream line;
        line << field << " = " << value << " is outside " << low << ".." << high;
        out.push_back(line.str());
    }
}

void check_shape(std::vector<std::string>& out, const std::string& where, const Shape& shape) {
    switch (shape.kind) {
        case ShapeKind::box:
            check_positive(out, where + ".half_extents.x", shape.half_extents.x);
            check_positive(out, where + ".half_extents.y", shape.half_extents.y);
            check_positive(out, where + ".half_extents.z", shape.half_extents.z);
            return;
        case ShapeKind::cylinder:
            check_positive(out, where + ".radius", shape.radius);
            check_positive(out, where + ".half_height", shape.half_height);
            return;
        case ShapeKind::sphere:
            check_positive(out, where + ".radius", shape.radius);
            return;
    }
    // Reached when the kind holds a value outside the enum, as a cast from an integer can produce.
    out.push_back(where + ".kind is not box, cylinder or sphere");
}

// The prefix must bring its own dot: "parts[0]." gives "parts[0].position is not finite", and an
// empty one names the field alone.
void check_pose(std::vector<std::string>& out, const std::string& where, const glm::vec3& position,
                const glm::quat& rotation) {
    if (!finite(position)) out.push_back(where + "position is not finite");
    if (!usable_rotation(rotation)) out.push_back(where + "rotation is zero or not finite");
}

}  // namespace

// The factories set the fields of their kind and leave the others at their defaults, which
// check_shape does not look at.
Shape Shape::box(glm::vec3 half_extents) {
    Shape s;
    s.kind = ShapeKind::box;
    s.half_extents = half_extents;
    return s;
}

Shape Shape::cylinder(float radius, float half_height) {
    Shape s;
    s.kind = ShapeKind::cylinder;
    s.radius = radius;
    s.half_height = half_height;
    return s;
}

Shape Shape::sphere(float radius) {
    Shape s;
    s.kind = ShapeKind::sphere;
    s.radius = radius;
    return s;
}

std::string_view shape_kind_name(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::box:
            return "box";
        case ShapeKind::cylinder:
            return "cylinder";
        case ShapeKind::sphere:
            return "sphere";
    }
    // A value outside the enum falls back to "box".
    return "box";
}

std::vector<std::string> check(const BodySettings& s) {
    std::vector<std::string> out;
    if (s.parts.empty()) out.push_back("parts is empty: a body needs at least one shape");
    for (std::size_t i = 0; i < s.parts.size(); ++i) {
        const std::string where = "parts[" + std::to_string(i) + "]";
        check_shape(out, where + ".shape", s.parts[i].shape);
        check_pose(out, where + ".", s.parts[i].position, s.parts[i].rotation);
    }
    check_pose(out, "", s.position, s.rotation);
    // Mass yields at most one line. A negative or non-finite value stops here for any body type;
    // the branch below then catches a mass of exactly 0 on a dynamic body, which fixed and
    // kinematic bodies may have.
    if (!(std::isfinite(s.mass) && s.mass >= 0.0f)) {
        std::ostringstream line;
        line << "mass = " << s.mass << " must be >= 0 kg";
        out.push_back(line.str());
    } else if (s.type == BodyType::dynamic && s.mass <= 0.0f) {
        std::ostringstream line;
        line << "mass = " << s.mass << " must be > 0 kg for a dynamic body";
        out.push_back(line.str());
    }
    check_range(out, "friction", s.friction, 0.0f, 10.0f);
    check_range(out, "restitution", s.restitution, 0.0f, 1.0f);
    check_range(out, "linear_damping", s.linear_damping, 0.0f, 1.0f);
    check_range(out, "angular_damping", s.angular_damping, 0.0f, 1.0f);
    return out;
}

std::vector<std::string> check(const TriggerSettings& s) {
    std::vector<std::string> out;
    check_shape(out, "shape", s.shape);
    check_pose(out, "", s.position, s.rotation);
    return out;
}

}  // namespace qv
