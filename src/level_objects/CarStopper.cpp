/*
 * Makes the physics body of an entering player kinematic, and nothing here undoes it.
 */
#include "level_objects/CarStopper.h"
#include "level_objects/CarStopper1.h"

#include "level_objects/Tags.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace qv {

namespace {
// An object without a Rigidbody is left as it is.
void hold(GameObject& object, bool held) {
    if (auto* body = object.get<Rigidbody>()) body->set_kinematic(held);
}
}  // namespace

void CarStopper::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::Player) return;
    log().write("car");
    hold(other, true);
}

}  // namespace qv
