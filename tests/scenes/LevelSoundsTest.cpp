#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/Gamemanager.h"
#include "level/LevelFile.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Widgets.h"
#include "platform/car/CarController.h"
#include "platform/car/TyreSqueal.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelSounds.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The driving scene's sounds, heard the way the game plays them: the menu first (its volume
// sliders set the sound levels from the save), then a level with the player's car.
class LevelSoundsTest : public ::testing::Test {
protected:
    void play(int level, int car = 0) {
        ASSERT_TRUE(engine.scenes().load_now("MainMenu"));
        frames(2);
        engine.store().set_int(keys::Level, level);
        engine.store().set_int(keys::Car, car);
        ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
        frames(2);
        player = engine.scenes().find_with_tag("Player");
        ASSERT_NE(player, nullptr);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) engine.frame(kFrame);
    }
    AudioSource& source(const char* name) {
        GameObject* o = engine.scenes().find(name, true);
        AudioSource* s = o ? o->get<AudioSource>() : nullptr;
        if (!s) throw std::runtime_error(std::string("no sound source ") + name);
        return *s;
    }
    // What the device has been asked to play: clip name to volume (0..1 as mixed).
    std::vector<VoiceInfo> voices() { return game.audio.device().voices(); }
    std::optional<VoiceInfo> voice(const std::string& clip) {
        for (const VoiceInfo& v : voices()) {
            if (v.clip == clip) return v;
        }
        return std::nullopt;
    }
    // Puts the player's car on open ground (east of level 1's lot), facing north, and drives
    // it with `input` for `seconds`.
    void drive(DriveInput input, double seconds) {
        player->get<CarController>()->held_input = input;
        frames(int(seconds / kFrame));
    }
    void place_in_the_open() {
        player->transform().set_position({60, 0, 60});
        player->transform().set_euler_angles({0, 0, 0});
        frames(2);
    }

    testing::HeadlessGame game;
    Engine& engine = game.engine;
    GameObject* player = nullptr;
};

// One obstacle of each kind, run into by the player's car driving north, and the sound its hit
// makes. Walls, kerbs and the parked car stand across the way.
struct HitCase {
    const char* name;
    LevelObstacle::Kind kind;
    float yaw;  // degrees
    int car;    // the micro car (5) meets the low kerb with its body
    const char* sound;
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}
const HitCase kHits[] = {
    {"Cone", LevelObstacle::Kind::Cone, 0, 0, "hit_cone"},
    {"Wall", LevelObstacle::Kind::Wall, 90, 1, "hit_wall"},
    {"Pillar", LevelObstacle::Kind::Pillar, 0, 2, "hit_pillar"},
    {"ParkedCar", LevelObstacle::Kind::ParkedCar, 90, 3, "hit_car"},
    {"Kerb", LevelObstacle::Kind::Kerb, 90, 5, "kerb_bump"},
};

class HitSoundTest : public LevelSoundsTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitSoundTest, EachKindOfThingSoundsItsOwnWay) {
    const HitCase& c = GetParam();
    play(1, c.car);
    LevelData level;
    level.number = 99;
    level.goal = LevelData::Goal::Trigger;
    level.goal_at.x = 60;
    level.goal_at.z = 90;
    LevelObstacle ob;
    ob.kind = c.kind;
    ob.at.x = 60;
    ob.at.z = 50;
    ob.at.yaw = c.yaw;
    level.obstacles = {ob};
    LevelHud hud;
    build_level(engine.scenes().active(), level, hud).group->set_active(true);
    AudioSource& hit = source("HitSOund");
    tie_hit_sounds(engine.scenes().active(), hit);
    place_in_the_open();

    player->get<CarController>()->held_input = DriveInput{0.3f, 0, 0, false};
    for (int k = 0; k < 600 && Gamemanager::counter == 0; ++k) frames(1);
    ASSERT_EQ(Gamemanager::counter, 1) << "the car never met the " << c.name;
    EXPECT_EQ(hit.clip().name(), c.sound);
    EXPECT_EQ(hit.play_count(), 1u);
    EXPECT_TRUE(hit.is_playing());
    EXPECT_TRUE(voice(c.sound)) << "not on the device";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HitSoundTest, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitSoundNames, NoTwoKindsShareASound) {
    std::set<std::string> sounds;
    for (const HitCase& c : kHits) sounds.insert(hit_sound_name(c.kind));
    EXPECT_EQ(sounds.size(), std::size(kHits));
}

TEST_F(LevelSoundsTest, AHitOnACarParkPillarEchoes) {
    play(11);  // the car park stands from level 11 on
    GameObject* pillar_hit = engine.scenes().find("PillarHitVolume", true);
    ASSERT_NE(pillar_hit, nullptr);
    // The car entering the pillar's volume, as the physics step reports it.
    for (const auto& c : pillar_hit->components()) c->on_trigger_enter(*player);
    frames(1);
    EXPECT_EQ(source("HitSOund").clip().name(), "hit_pillar");
    EXPECT_TRUE(source("HitSOund").is_playing());
}

// The squeal follows the turn: none at parking speed however hard the wheel is turned, some
// on a hard turn at speed, gone again once the wheel is straight.
TEST_F(LevelSoundsTest, TyresSquealOnAHardTurnAtSpeedAndStopWhenItEases) {
    play(1);
    AudioSource& squeal = source("TyreSqueal");
    const TyreSqueal& tyres = *player->get<TyreSqueal>();

    place_in_the_open();
    drive({0.25f, 0, 1.0f, false}, 3.0);  // creeping round on full lock
    EXPECT_LT(player->get<CarController>()->speed_kmh(), 20.0f);
    EXPECT_FALSE(squeal.is_playing()) << "squealing at parking speed, pull " << tyres.pull();

    place_in_the_open();
    drive({1.0f, 0, 0, false}, 2.5);  // straight and fast: quiet
    EXPECT_GT(player->get<CarController>()->speed_kmh(), 30.0f);
    EXPECT_FALSE(squeal.is_playing());
    drive({1.0f, 0, 1.0f, false}, 0.5);  // then the wheel hard over
    EXPECT_TRUE(squeal.is_playing()) << "pull " << tyres.pull();
    EXPECT_GT(tyres.level(), 0.5f);
    std::optional<VoiceInfo> v = voice("tyre_squeal");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->loop);

    drive({0, 1.0f, 0, false}, 1.5);  // straight, braking
    EXPECT_FALSE(squeal.is_playing());
    EXPECT_FALSE(voice("tyre_squeal"));
}

TEST_F(LevelSoundsTest, ThePauseSilencesTheSqueal) {
    play(1);
    place_in_the_open();
    drive({1.0f, 0, 0, false}, 2.5);
    drive({1.0f, 0, 1.0f, false}, 0.5);
    ASSERT_TRUE(source("TyreSqueal").is_playing());
    engine.scenes().find("Gamemanager")->get<Gamemanager>()->Pause();
    frames(1);
    EXPECT_FALSE(source("TyreSqueal").is_playing());
}

// Day levels sound of the town round the lot, night levels of wind and crickets.
TEST_F(LevelSoundsTest, TheAmbienceIsTheLevelsDayOrNight) {
    struct Case {
        int level;
        const char* sound;
    };
    for (const Case c : {Case{1, "ambience_day"}, Case{11, "ambience_day"},
                         Case{15, "ambience_night"}, Case{25, "ambience_night"}}) {
        play(c.level);
        AudioSource& ambience = source("LevelAmbience");
        EXPECT_EQ(ambience.clip().name(), c.sound) << "level " << c.level;
        EXPECT_TRUE(ambience.is_playing()) << "level " << c.level;
        std::optional<VoiceInfo> v = voice(c.sound);
        ASSERT_TRUE(v) << "level " << c.level;
        EXPECT_TRUE(v->loop);
    }
}

// The save's volumes, applied by the menu's sliders, reach every sound of a level: the sound
// volume scales the ambience, the squeal and the hits alike, and the music's does not touch them.
TEST_F(LevelSoundsTest, TheSoundVolumeScalesEverySoundOfTheLevel) {
    engine.store().set_float(keys::SoundVolume, 0.4f);
    engine.store().set_float(keys::MusicVolume, 0.9f);
    play(1);
    std::optional<VoiceInfo> ambience = voice("ambience_day");
    ASSERT_TRUE(ambience);
    EXPECT_NEAR(ambience->volume, 0.4f * source("LevelAmbience").volume(), 1e-4);

    place_in_the_open();
    drive({1.0f, 0, 0, false}, 2.5);
    drive({1.0f, 0, 1.0f, false}, 0.5);
    std::optional<VoiceInfo> squeal = voice("tyre_squeal");
    ASSERT_TRUE(squeal);
    EXPECT_NEAR(squeal->volume, 0.4f * source("TyreSqueal").volume(), 1e-4);
    EXPECT_LE(squeal->volume, 0.4f * player->get<TyreSqueal>()->loudest + 1e-4);

    // Silenced altogether: the same sounds play on at no volume.
    ASSERT_TRUE(engine.scenes().load_now("MainMenu"));
    frames(2);
    GameObject* slider = engine.scenes().find("soundSlider", true);
    ASSERT_NE(slider, nullptr);
    slider->get<Slider>()->set_value(0.0f);
    engine.store().set_int(keys::Level, 15);
    ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
    frames(2);
    ambience = voice("ambience_night");
    ASSERT_TRUE(ambience);
    EXPECT_EQ(ambience->volume, 0.0f);
}

}  // namespace
}  // namespace qv
