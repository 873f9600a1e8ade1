/*
 * Picks one look from the level number and its night flag, once at the start, and spreads it over
 * the sky objects, sun, ambient, fog, clear colours and city meshes. It also sets CarLamps::night,
 * the shared flag that the car's lamps read on every update. By night, and by day below level 11,
 * the sun and ambient are left as they were.
 */
#include "driving/LevelSky.h"

#include "level/Gamemanager.h"
#include "level/LevelCatalogue.h"
#include "platform/app/Engine.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "driving/CarLamps.h"
#include "driving/SkyLooks.h"

namespace qv {

void LevelSky::start() {
    const int n = Gamemanager::getLevel;
    const LevelData* level = LevelCatalogue::instance().level(n);
    const bool night = level && level->night;
    CarLamps::night = night;

    GameObject* shown = skies.day;
    SkyLook look = day_sky(to_sun);
    // The order matters: night comes first, so a night level 25 gets the night sky and not the
    // morning one, and 21 is tested before 11 because it passes both.
    if (night) {
        shown = skies.night;
        look = night_sky(to_sun);
    } else if (n >= 21) {
        shown = skies.morning;
        look = morning_sky(to_sun);
        if (sun) sun->colour = {0.95f, 0.97f, 1.0f};
        if (environment) environment->ambient = {0.37f, 0.40f, 0.46f};
    } else if (n >= 11) {
        shown = skies.afternoon;
        look = afternoon_sky(to_sun);
        if (sun) sun->colour = {1.0f, 0.9f, 0.76f};
        if (environment) environment->ambient = {0.39f, 0.36f, 0.36f};
    }
    for (GameObject* s : {skies.day, skies.afternoon, skies.morning, skies.night}) {
        if (s) s->set_active(s == shown);
    }
    if (environment) {
        environment->fog_colour = look.horizon;
        // At night the haze of the town's lights begins nearer: the lot fades into the glow on
        // the horizon instead of into black.
        if (night) {
            environment->fog_start = kNightFogStart;
            environment->fog_end = kNightFogEnd;
        }
    }
    // Above the sky's band the clear colour is the sky, for every view of the level.
    for (Component* c : scenes().active().components()) {
        auto* cam = dynamic_cast<Camera*>(c);
        // A camera with no clear colour set is skipped here; the one in `camera` gets the colour
        // either way.
        if (cam && cam->clear_colour) cam->clear_colour = glm::vec4(look.zenith, 1.0f);
    }
    if (camera) camera->clear_colour = glm::vec4(look.zenith, 1.0f);

    const bool high = engine().app().graphics_quality == GraphicsQuality::High;
    for (GameObject* o : city.details) o->set_active(high);
    for (MeshRenderer* r : city.baked) {
        // Assigned, not multiplied in, so a repeated start cannot dim twice.
        if (r) r->material().colour = night ? kCityNightDim : glm::vec4(1.0f);
    }
    for (GameObject* o : city.day_blocks) o->set_active(!night);
    for (GameObject* o : city.night_blocks) o->set_active(night);
}

}  // namespace qv
