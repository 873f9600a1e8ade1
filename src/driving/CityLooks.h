#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace qv {

class GameObject;
class MeshRenderer;

// The skies a scene can show, one object each; the level's sky shows one of them.
struct Skies {
    GameObject* day = nullptr;        // clear, bright: the open lot's levels
    GameObject* afternoon = nullptr;  // warm and low: the car park's levels
    GameObject* morning = nullptr;    // cool, more cloud: the expert levels
    GameObject* night = nullptr;      // a dusk sky with a moon and stars
};

// The city's daylight colours by night, a multiplier.
inline constexpr glm::vec4 kCityNightDim{0.30f, 0.32f, 0.46f, 1.0f};

// What the night dims or lights among the city's meshes.
struct CityLooks {
    std::vector<MeshRenderer*> baked;  // ground, trees, fence, lamp posts: dimmed at night
    // The buildings with their windows and the lamps' heads, a mesh for each side of the lot by
    // day (shown) and one by night (hidden): dim walls, lit windows and lamps.
    std::vector<GameObject*> day_blocks, night_blocks;
    // Trees, street lamps and the fence: the finer part of the city, which costs the most
    // vertices for what it adds; only the High graphics quality shows it.
    std::vector<GameObject*> details;
};

}  // namespace qv
