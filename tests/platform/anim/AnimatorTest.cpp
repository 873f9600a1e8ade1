/*
 * Runs an Animator inside a real Engine and checks the transforms it drives. The fixture loads one
 * scene holding two clips, one started by a trigger and one held by a flag. Each test then sets
 * triggers or flags, steps the engine frame by frame and compares the arm's angle or the walker's
 * position with the point between the clip's two keys.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"

namespace qv {
namespace {

// A barrier arm that lifts on "Barrier" over 1 s, and a walker that moves 10 m in 5 s while
// "Walk" holds.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // load_now runs this builder, which fills the fixture's pointers, so they must not be used
        // before that call.
        engine.scenes().register_scene("S", [this](SceneBuild& b) {
            arm = &b.scene().create("arm");
            walker = &b.scene().create("walker");
            anim = &b.scene().create("ctrl").add<Animator>();
            anim->add_clip(
                AnimClip{"lift", {rotation_track(*arm, {{0, {0, 0, 0}}, {1, {0, 0, 80}}})}});
            anim->add_clip(
                AnimClip{"walk", {position_track(*walker, {{0, {0, 0, 0}}, {5, {10, 0, 0}}})}});
            anim->on_trigger("Barrier", "lift");
            anim->while_flag("Walk", "walk");
        });
        engine.scenes().load_now("S");
    }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so seconds(0.5) steps 30 frames even if the
        // product falls slightly short.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.frame(1.0 / 60.0);
    }
    float arm_angle() const { return arm->transform().euler_angles().z; }
    Engine engine{SettingsStore::in_memory()};
    GameObject* arm = nullptr;
    GameObject* walker = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsItsClip) {
    seconds(1);
    EXPECT_NEAR(arm_angle(), 0.0f, 1e-3f);
    anim->set_trigger("Barrier");
    seconds(0.5);
    // Halfway through the lift, 80 * 0.5 = 40 degrees. One frame turns the arm 1.33 degrees, so
    // starting a frame late would fail.
    EXPECT_NEAR(arm_angle(), 40.0f, 0.5f);
    seconds(1);
    EXPECT_NEAR(arm_angle(), 80.0f, 1e-3f);
    EXPECT_FALSE(anim->is_playing("lift"));
    anim->set_trigger("Nothing");  // unknown names do nothing
}

TEST_F(AnimatorTest, FlagHoldsItsClipAndPauseStopsIt) {
    anim->set_bool("Walk", true);
    seconds(2);
    EXPECT_NEAR(walker->transform().local_position.x, 4.0f, 0.05f);
    anim->set_bool("Walk", false);
    seconds(2);
    EXPECT_NEAR(walker->transform().local_position.x, 4.0f, 0.05f);  // held where it was
    anim->set_bool("Walk", true);
    engine.clock().set_time_scale(0.0f);
    seconds(2);
    EXPECT_NEAR(walker->transform().local_position.x, 4.0f, 0.05f);  // paused game: no walking
    engine.clock().set_time_scale(1.0f);
    seconds(1);
    // The walk goes on from 4 m at 2 m/s; a clip restarted from its first key would give 2 m here.
    EXPECT_NEAR(walker->transform().local_position.x, 6.0f, 0.05f);
}

TEST_F(AnimatorTest, DisabledControllerDoesNothing) {
    anim->set_enabled(false);
    anim->set_trigger("Barrier");
    anim->set_bool("Walk", true);
    seconds(2);
    EXPECT_NEAR(arm_angle(), 0.0f, 1e-3f);
    EXPECT_EQ(walker->transform().local_position.x, 0.0f);
    EXPECT_EQ(anim->trigger_count("Barrier"), 0);
}

}  // namespace
}  // namespace qv
