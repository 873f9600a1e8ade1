#include "platform/vehicle/SteeringRamp.h"

#include <algorithm>

namespace qv {

float SteeringRamp::step(float held) {
    const int goal = held > 0.0f ? kUnits : held < 0.0f ? -kUnits : 0;
    // Moving away from the centre turns at the holding rate; toward it, at the centring rate.
    const bool outward = goal != 0 && (units_ == 0 || (goal > 0) == (units_ > 0));
    const int most = outward ? kOut : kBack;
    units_ += std::clamp(goal - units_, -most, most);
    return value();
}

}  // namespace qv
