/*
 * Builds each sky by setting fields over SkyLook's own defaults, so a field left out here follows
 * the default. LevelSky takes the fog colour from the horizon and the cameras' clear colour from
 * the zenith, so a change to either shows beyond the sky itself.
 */
#include "driving/SkyLooks.h"

namespace qv {

// Defaults throughout except the direction: changing SkyLook's defaults changes this sky.
SkyLook day_sky(glm::vec3 to_sun) {
    SkyLook l;
    l.to_sun = to_sun;
    return l;
}

SkyLook afternoon_sky(glm::vec3 to_sun) {
    SkyLook l;
    l.to_sun = to_sun;
    l.zenith = {0.28f, 0.46f, 0.80f};
    l.horizon = {0.93f, 0.85f, 0.74f};
    l.glow = {1.0f, 0.74f, 0.48f};
    l.glow_strength = 0.55f;
    l.sun = {1.0f, 0.92f, 0.74f};
    l.cloud_top = {1.0f, 0.95f, 0.88f};
    l.cloud_bottom = {0.86f, 0.78f, 0.76f};
    l.seed = 11;
    return l;
}

SkyLook morning_sky(glm::vec3 to_sun) {
    SkyLook l;
    l.to_sun = to_sun;
    l.zenith = {0.36f, 0.52f, 0.76f};
    l.horizon = {0.80f, 0.85f, 0.90f};
    l.glow = {0.98f, 0.92f, 0.86f};
    l.glow_strength = 0.2f;
    l.cloud_bottom = {0.74f, 0.78f, 0.86f};
    l.clouds = 20;
    l.seed = 5;
    return l;
}

SkyLook night_sky(glm::vec3 to_sun) {
    SkyLook l;
    l.to_sun = to_sun;
    l.zenith = {0.03f, 0.05f, 0.14f};
    l.horizon = {0.20f, 0.19f, 0.34f};
    l.glow = {0.45f, 0.30f, 0.38f};
    l.glow_strength = 0.5f;
    l.sun = {0.92f, 0.94f, 1.0f};  // the moon
    l.sun_radius = 0.022f;
    l.cloud_top = {0.22f, 0.24f, 0.36f};
    l.cloud_bottom = {0.10f, 0.11f, 0.20f};
    l.clouds = 7;
    l.stars = 160;
    l.seed = 3;
    return l;
}

}  // namespace qv
