/*
 * These tests cover turning objects and triggers that reveal hidden objects. One rotation follows
 * game time and stops in a pause, while the parameterised spinners advance by frame and ignore it.
 * The reveal cases share one test body: each case builds its component, hands back the objects it
 * must show, and the body hides them, sends in a stranger and then the car. The cases hold builder
 * functions rather than finished objects, because a scene exists only once the fixture of the
 * running test does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "DrivingSceneFixture.h"
#include "level_objects/ArrowRotator.h"
#include "level_objects/ImageRotate.h"
#include "level_objects/Lighning.h"
#include "level_objects/RevealTriggers.h"
#include "level_objects/Rotator.h"

namespace qv::test {
namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// doubling: a dot of 0.7071 gives 45 and so 90 degrees. The absolute value is needed because q and
// -q are the same rotation. The cap at 1 keeps rounding from pushing acos out of its domain, where
// it would return NaN.
float degrees_between(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

TEST_F(DrivingSceneFixture, ImageRotateTurnsMinusNinetyAboutZInHalfASecondAndHoldsWhilePaused) {
    auto& image = add<ImageRotate>("Wheel");
    // Minus 90 degrees in half a second is a rate of 180 degrees per second.
    run_for(0.5);
    const glm::quat expected = euler_to_quat({0.0f, 0.0f, -90.0f});
    EXPECT_LT(degrees_between(image.transform().rotation(), expected), 0.01f);
    EXPECT_NEAR(image.rotationEuler.z, -90.0f, 1e-3f);

    engine.clock().set_time_scale(0.0f);
    run_for(1.0);
    EXPECT_LT(degrees_between(image.transform().rotation(), expected), 0.01f);
}

struct SpinCase {
    const char* name;
    std::function<Component&(DrivingSceneFixture&)> make;
    glm::vec3 axis;  // local axis of the turn
    float step;      // degrees per frame
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

// The driving fixture is a plain test fixture, so the parameter support is mixed in through
// WithParamInterface.
class SpinTest : public DrivingSceneFixture, public ::testing::WithParamInterface<SpinCase> {};

// Both spin by a fixed step per frame, so paused frames turn them too.
TEST_P(SpinTest, TurnsByItsStepEveryFrameAlsoWhilePaused) {
    const SpinCase& c = GetParam();
    Component& spinner = c.make(*this);
    // Tilted first, to show the turn is about the object's own axis.
    const glm::quat tilt = euler_to_quat({30.0f, 0.0f, 20.0f});
    spinner.transform().set_rotation(tilt);
    frames(10);
    engine.clock().set_time_scale(0.0f);
    frames(10);
    // Ten running and ten paused frames make 20 steps: 8 degrees for a step of 0.4 and 80 for a
    // step of 4. Multiplying on the right applies the turn in the tilted object's own frame; on
    // the left it would turn about the world axis.
    const glm::quat expected = tilt * glm::angleAxis(glm::radians(20.0f * c.step), c.axis);
    EXPECT_LT(degrees_between(spinner.transform().rotation(), expected), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Spinners, SpinTest,
    ::testing::Values(
        SpinCase{"Rotator",
                 [](DrivingSceneFixture& f) -> Component& {
                     return f.engine.scenes().active().create("Fan").add<Rotator>();
                 },
                 {0.0f, 0.0f, 1.0f},
                 0.4f},
        SpinCase{"ArrowRotator",
                 [](DrivingSceneFixture& f) -> Component& {
                     return f.engine.scenes().active().create("Marker").add<ArrowRotator>();
                 },
                 {0.0f, 1.0f, 0.0f},
                 4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Components that show scene objects when the car enters them; building one returns the
// component and the objects it must show.
struct RevealCase {
    const char* name;
    // Returns the component and appends to the vector the objects that the car's entry must show.
    std::function<Component&(DrivingSceneFixture&, std::vector<GameObject*>&)> make;
};

void PrintTo(const RevealCase& c, std::ostream* os) {
    *os << c.name;
}

class RevealTest : public DrivingSceneFixture, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(RevealTest, CarEntryShowsTheObjectsOtherObjectsDoNot) {
    std::vector<GameObject*> shown;
    Component& trigger = GetParam().make(*this, shown);
    // With an empty list the loops below would check nothing and the test would pass without
    // proving anything.
    ASSERT_FALSE(shown.empty());
    // Hidden before the first frame, so that only a trigger entry can explain an object being
    // shown later.
    for (GameObject* o : shown) o->set_active(false);
    frame();
    trigger.on_trigger_enter(make("Cone"));
    for (GameObject* o : shown) EXPECT_FALSE(o->active_self()) << o->name();
    trigger.on_trigger_enter(*car);
    trigger.on_trigger_enter(*car);  // again: no change
    for (GameObject* o : shown) EXPECT_TRUE(o->active_self()) << o->name();
    EXPECT_TRUE(log().lines().empty()) << "every field was set";
}

// Builds T and points its fields (given as member pointers) at fresh objects named after them.
template <class T, class... Fields>
RevealCase reveal(const char* name, std::pair<const char*, Fields>... fields) {
    // The lambda runs long after this function has returned, so it captures by copy. The name is
    // copied only as a pointer, which is why callers pass string literals.
    return RevealCase{name,
                      [=](DrivingSceneFixture& f, std::vector<GameObject*>& shown) -> Component& {
                          T& t = f.engine.scenes().active().create(name).template add<T>();
                          // The fold below calls this once for each field, from left to right. The
                          // member pointer picks the field of t to set, so one builder serves
                          // component types that share no base with these fields.
                          auto point = [&](const char* field, auto member) {
                              GameObject& o = f.engine.scenes().active().create(field);
                              t.*member = &o;
                              shown.push_back(&o);
                          };
                          (point(fields.first, fields.second), ...);
                          return t;
                      }};
}

// Deduces the member pointer's type, so the lists below need not spell it out for each component.
template <class M>
std::pair<const char*, M> field(const char* name, M member) {
    return {name, member};
}

// The names become both the names of the trigger objects and the test suffixes, so they must be
// unique and made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Reveals, RevealTest,
    ::testing::Values(
        reveal<FirstFloor>("FirstFloor", field("Token1flor", &FirstFloor::Token1flor)),
        reveal<Token1flor>("Token1flor", field("Token1floor", &Token1flor::Token1floor),
                           field("Token2floor", &Token1flor::Token2floor)),
        reveal<Token3flor>("Token3flor", field("Token1floor", &Token3flor::Token1floor),
                           field("Token2floor", &Token3flor::Token2floor)),
        reveal<Token9flor>("Token9flor", field("Token1floor", &Token9flor::Token1floor),
                           field("Token2floor", &Token9flor::Token2floor)),
        reveal<Token11flor>("Token11flor", field("Token1floor", &Token11flor::Token1floor),
                            field("Token2floor", &Token11flor::Token2floor)),
        reveal<Token13flor>("Token13flor", field("Token1floor", &Token13flor::Token1floor)),
        reveal<Token15flor>("Token15flor", field("Token1floor", &Token15flor::Token1floor),
                            field("Token2floor", &Token15flor::Token2floor)),
        reveal<Level6Parking>("Level6Parking", field("Token6floor", &Level6Parking::Token6floor),
                              field("Token61floor", &Level6Parking::Token61floor)),
        reveal<ParkingToken>("ParkingToken", field("Token1", &ParkingToken::Token1),
                             field("Token2", &ParkingToken::Token2)),
        reveal<Lighning>("Lighning", field("lights", &Lighning::lights))),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
