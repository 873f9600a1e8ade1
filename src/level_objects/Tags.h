#pragma once

namespace qv::tags {

inline constexpr const char* Player = "Player";                    // the car the player drives
inline constexpr const char* ArbiWalkingStop = "ArbiWalkingStop";  // the walking pedestrian

}  // namespace qv::tags
