/*
 * These tests check four scenery components in one small scene: a floor material picked by level,
 * a picture scrolled by game time, a light switched on by a trigger and a looping sound bound to a
 * zone. enter() does the shared work: it stores the level, loads the scene and runs one frame, so
 * the level is in place before a component can read it. The tests then find objects by name and
 * either step frames or call the trigger handlers directly, without physics.
 */
#include <gtest/gtest.h>

#include "level_objects/ParkLight.h"
#include "level_objects/PlaneMaterialChanger.h"
#include "level_objects/Sensor.h"
#include "level_objects/rotaionimage.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "state/SaveKeys.h"

namespace qv {
namespace {

// A floor with the level-range materials, a scrolling picture, a park light and a sound zone.
class SceneryMaterialsTest : public ::testing::Test {
protected:
    void enter(int level) {
        engine.store().set_int(keys::Level, level);
        engine.scenes().register_scene("S", [](SceneBuild& b) {
            Scene& s = b.scene();
            GameObject& floor = s.create("Floor");
            // The name marks a material nobody has replaced, which is how the out-of-range levels
            // are recognised.
            floor.add<MeshRenderer>().material().name = "scene's own";
            PlaneMaterialChanger& pmc = floor.add<PlaneMaterialChanger>();
            pmc.WhiteBlackBoxText.name = "boxes";
            pmc.BlackStoneTex.name = "stone";
            pmc.EoodLightBYTex.name = "wood";
            GameObject& picture = s.create("Picture");
            picture.add<MeshRenderer>();
            picture.add<rotaionimage>();
            GameObject& lamp = s.create("Lamp");
            Light& light = lamp.add<Light>();
            // It starts off, so the later check can only pass if the trigger entry turned it on.
            light.set_enabled(false);
            lamp.add<ParkLight>().ParkingLight = &light;
            GameObject& zone = s.create("Zone");
            AudioSource& hum = zone.add<AudioSource>();
            hum.set_clip(AudioClip::from_pcm("hum", std::vector<std::int16_t>(44100 * 2, 800)));
            // A looping clip does not end by itself, so a silent source in the test means the exit
            // stopped it.
            hum.set_loop(true);
            zone.add<Sensor>();
            s.create("A");
            s.create("B");
        });
        engine.scenes().load_now("S");
        engine.frame(1.0 / 60.0);
    }
    GameObject* find(const char* n) { return engine.scenes().find(n); }
    Engine engine{SettingsStore::in_memory()};
};

TEST_F(SceneryMaterialsTest, FloorMaterialByLevelRange) {
    struct Case {
        int level;
        const char* material;
    };
    // Both edges of each range are tried: 1 to 10, 11 to 20 and 21 to 26. Levels 0 and 27 lie just
    // outside and must leave the floor as the scene made it.
    for (const Case c :
         {Case{1, "boxes"}, Case{10, "boxes"}, Case{11, "stone"}, Case{20, "stone"},
          Case{21, "wood"}, Case{26, "wood"}, Case{0, "scene's own"}, Case{27, "scene's own"}}) {
        enter(c.level);
        EXPECT_EQ(find("Floor")->get<MeshRenderer>()->materials.front().name, c.material)
            << c.level;
    }
}

TEST_F(SceneryMaterialsTest, PictureScrollsWithGameTime) {
    enter(1);
    // enter() has already run one frame, so 149 more make 150, and 150 / 60 = 2.5.
    for (int f = 0; f < 149; ++f) engine.frame(1.0 / 60.0);  // game time 2.5 s
    EXPECT_FLOAT_EQ(find("Picture")->get<MeshRenderer>()->material().texture_offset.x, -2.5f);
    // With the time scale at zero a frame still runs but game time stands still, so the offset
    // must not move.
    engine.clock().set_time_scale(0.0f);
    engine.frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(find("Picture")->get<MeshRenderer>()->material().texture_offset.x, -2.5f);
}

TEST_F(SceneryMaterialsTest, ParkLightAndSoundZone) {
    enter(1);
    find("Lamp")->get<ParkLight>()->on_trigger_enter(*find("A"));
    EXPECT_TRUE(find("Lamp")->get<Light>()->enabled());
    Sensor* zone = find("Zone")->get<Sensor>();
    AudioSource* sound = find("Zone")->get<AudioSource>();
    zone->on_trigger_enter(*find("A"));
    zone->on_trigger_enter(*find("B"));
    EXPECT_TRUE(sound->is_playing());
    EXPECT_EQ(sound->play_count(), 2u);  // from the start on each entry
    zone->on_trigger_exit(*find("A"));
    EXPECT_FALSE(sound->is_playing());  // stops although B is still inside
}

}  // namespace
}  // namespace qv
