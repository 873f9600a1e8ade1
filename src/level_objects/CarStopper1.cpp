/*
 * Holds the entering player by making its body kinematic and releases it through a delayed call.
 * The release acts on the car that after() found by tag, not on the object that entered.
 */
#include "level_objects/CarStopper1.h"

#include "level_objects/Tags.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace qv {

namespace {
void hold(GameObject& object, bool held) {
    if (auto* body = object.get<Rigidbody>()) body->set_kinematic(held);
}
}  // namespace

CarStopper1::CarStopper1() {
    // invoke_after finds its handlers by these names, so both spellings must match.
    bind("after", &CarStopper1::after);
    bind("StartCar", &CarStopper1::StartCar);
}

void CarStopper1::start() {
    invoke_after("after", kFindCarAfter);
}

void CarStopper1::after() {
    car = scenes().find_with_tag(tags::Player);
    log().write(car ? car->name() : "null");
}

void CarStopper1::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::Player) return;
    // Reacts once: its own box collider goes off.
    if (auto* box = object().get<Collider>()) box->set_enabled(false);
    hold(other, true);
    // The hold must not be shorter than the lookup delay: an entry at 0.5 s releases at 2.5 s,
    // after the lookup at 2 s. With car still null, StartCar would release nothing.
    invoke_after("StartCar", kHoldSeconds);
}

void CarStopper1::StartCar() {
    if (car) hold(*car, false);
}

}  // namespace qv
