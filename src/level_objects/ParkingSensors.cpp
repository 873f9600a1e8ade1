/*
 * Four sensors each latch a class-wide flag through one shared helper: the player's entry sets it
 * and start() clears it.
 */
#include "level_objects/ParkingSensors.h"

#include "level_objects/Tags.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"

namespace qv {

namespace {

void sensor_entered(DebugLog& log, const char* number, bool& flag, const GameObject& other) {
    log.write(number);
    // Other objects leave the flag as it is, so they never undo the car's entry.
    if (other.tag == tags::Player) flag = true;
}

}  // namespace

void P1::start() {
    // Being static, the flag outlives the scene; without this a reload could begin with it set.
    parking1 = false;
}
void P1::on_trigger_enter(GameObject& other) {
    sensor_entered(log(), "1", parking1, other);
}

void P2::start() {
    parking2 = false;
}
void P2::on_trigger_enter(GameObject& other) {
    sensor_entered(log(), "2", parking2, other);
}

void P3::start() {
    parking3 = false;
}
void P3::on_trigger_enter(GameObject& other) {
    sensor_entered(log(), "3", parking3, other);
}

void P4::start() {
    parking4 = false;
}
void P4::on_trigger_enter(GameObject& other) {
    sensor_entered(log(), "4", parking4, other);
}

}  // namespace qv
