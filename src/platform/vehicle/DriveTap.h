#pragma once

#include "platform/vehicle/DriveInput.h"

namespace qv {

// Sits where the driving input enters the car, once per fixed step: a recorder passes the live
// input on (and keeps it), a replay hands back the input of the run it plays instead. What the
// car makes of the input afterwards is then the same in both.
class DriveTap {
public:
    virtual ~DriveTap() = default;
    // `live` is what the player's controls, the console or the autopilot hold this step; the
    // answer is what the car drives with.
    virtual DriveInput pass(const DriveInput& live) = 0;
};

}  // namespace qv
