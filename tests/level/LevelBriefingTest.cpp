#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "level/LevelCatalogue.h"
#include "level_objects/Reversetext.h"
#include "platform/car/CarController.h"
#include "platform/car/VehicleCamera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/VehicleSettings.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The driving scene of one shipped level, headless, as a player starts it.
class LevelOnScreen : public ::testing::Test {
protected:
    void start(int level) {
        engine.store().set_int(keys::Level, level);
        engine.store().set_int(keys::Car, 0);
        ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
        engine.frame(kFrame);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) engine.frame(kFrame);
    }
    GameObject* find(const std::string& name) { return engine.scenes().find(name, true); }
    std::string text(const std::string& name) {
        GameObject* o = find(name);
        return o && o->get<Text>() ? o->get<Text>()->text : "(no text " + name + ")";
    }
    bool shown(const std::string& name) {
        GameObject* o = find(name);
        return o && o->active_in_hierarchy();
    }

    testing::HeadlessGame game;
    Engine& engine = game.engine;
};

TEST_F(LevelOnScreen, TheTitleAndGoalShowAtTheStartAndStayOnThePausePanel) {
    start(3);
    const LevelData* level = LevelCatalogue::instance().level(3);
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(level->goal_text.empty());
    EXPECT_TRUE(shown("LevelBanner"));
    EXPECT_EQ(text("LevelTitle"), "Level 3: " + level->name);
    EXPECT_EQ(text("LevelGoal"), level->goal_text);
    run(3.5);
    EXPECT_TRUE(shown("LevelBanner")) << "gone before it could be read";
    run(1.0);
    EXPECT_FALSE(shown("LevelBanner"));

    GameObject* pause = find("PauseBtn");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->get<Button>() != nullptr);
    pause->get<Button>()->click();
    engine.frame(kFrame);
    EXPECT_TRUE(shown("ResumePanel"));
    EXPECT_EQ(text("PauseLevelTitle"), "Level 3: " + level->name);
    EXPECT_EQ(text("PauseLevelGoal"), level->goal_text);
}

// The arrow over the first levels turns toward the bay, wherever the car heads.
TEST_F(LevelOnScreen, TheGuidanceArrowPointsAtTheBay) {
    start(3);
    run(3.0);
    GameObject* arrow = find("Arrow");
    const LevelData* level = LevelCatalogue::instance().level(3);
    ASSERT_TRUE(arrow && level);
    ASSERT_TRUE(arrow->active_in_hierarchy());
    const glm::vec3 to =
        glm::vec3(level->goal_at.x, 0, level->goal_at.z) - arrow->transform().position();
    const glm::vec3 f = arrow->transform().forward();
    const float cos_off = glm::dot(glm::normalize(glm::vec2(to.x, to.z)),
                                   glm::normalize(glm::vec2(f.x, f.z)));
    EXPECT_GT(cos_off, std::cos(glm::radians(5.0f)))
        << "the arrow is " << glm::degrees(std::acos(std::min(cos_off, 1.0f)))
        << " degrees off the bay";
}

// Looking ahead and, backing up, looking behind, the arrow stands past the car from the chase
// camera: every bit of it further off than any corner of the car's body, so it never covers the
// car; and higher up the view than the far edge of the roof, so the car never hides it.
TEST_F(LevelOnScreen, TheGuidanceArrowNeverCoversTheCarInTheChaseView) {
    start(3);
    VehicleCamera* chase = engine.scenes().find_first<VehicleCamera>();
    ASSERT_TRUE(chase && chase->target);
    CarController* car = chase->target->get<CarController>();
    GameObject* arrow = find("Arrow");
    ASSERT_TRUE(car && arrow);
    for (const auto& [view, throttle] :
         {std::pair{"looking ahead", 0.3f}, std::pair{"looking behind", -0.5f}}) {
        SCOPED_TRACE(view);
        car->held_input = DriveInput{throttle, 0, 0, false};
        run(2.5);
        EXPECT_NEAR(chase->reverse_view(), throttle < 0 ? 1.0f : 0.0f, 1e-4f);
        const glm::vec3 eye = chase->transform().position();
        const Transform& body = car->object().transform();
        const glm::vec3 half = car->settings.chassis_half_extents;
        const float roof = body_top(car->settings);
        float car_far = 0;     // metres to the car's furthest body corner
        float roof_rise = -1;  // the steepest rise (tangent) to a corner of the roof
        for (float x : {-half.x, half.x}) {
            for (float z : {-half.z, half.z}) {
                for (float y : {0.0f, roof}) {
                    const glm::vec3 p =
                        body.position() + body.rotation() * glm::vec3(x, 0, z) + glm::vec3(0, y, 0);
                    car_far = std::max(car_far, glm::distance(eye, p));
                    const glm::vec3 d = p - eye;
                    if (y > 0) {
                        roof_rise = std::max(roof_rise, d.y / glm::length(glm::vec2(d.x, d.z)));
                    }
                }
            }
        }
        float arrow_near = 1e9f;
        for (const Component* c : engine.scenes().active().components()) {
            const auto* r = dynamic_cast<const MeshRenderer*>(c);
            bool part = false;
            for (GameObject* o = c->object().parent(); o; o = o->parent()) part |= o == arrow;
            if (!r || !part) continue;
            const glm::mat4 m = c->object().transform().world_matrix();
            for (const Vertex& v : r->mesh->data.vertices) {
                const glm::vec3 at = glm::vec3(m * glm::vec4(v.position, 1));
                arrow_near = std::min(arrow_near, glm::distance(eye, at));
            }
        }
        EXPECT_GT(arrow_near, car_far + 0.3f);
        const glm::vec3 to_arrow = arrow->transform().position() - eye;
        EXPECT_GT(to_arrow.y / glm::length(glm::vec2(to_arrow.x, to_arrow.z)), roof_rise);
    }
}

// A hint shown when the level ends goes away with the banner; neither covers the end panel.
TEST_F(LevelOnScreen, HintsStayUnderTheEndOfLevelPanels) {
    for (const char* panel : {"LevelCompletePanel", "levelfailpanel"}) {
        SCOPED_TRACE(panel);
        start(2);
        Reversetext* zone = engine.scenes().find_first<Reversetext>();
        ASSERT_TRUE(zone && zone->Reverse);
        GameObject& hint = zone->Reverse->object();
        hint.set_active(true);  // as its zone shows it
        engine.frame(kFrame);
        EXPECT_TRUE(hint.active_in_hierarchy());
        find(panel)->set_active(true);
        engine.frame(kFrame);
        EXPECT_FALSE(hint.active_in_hierarchy());
        EXPECT_FALSE(shown("LevelBanner"));
    }
}

// A night level is played by a dimmer, blue moon; the level before it in daylight.
TEST_F(LevelOnScreen, NightLevelsDimTheSun) {
    for (const auto& [level, night] : {std::pair{14, false}, std::pair{15, true}}) {
        start(level);
        const LevelData* d = LevelCatalogue::instance().level(level);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->night, night) << "level " << level;
        Light* sun = find("Sun")->get<Light>();
        ASSERT_NE(sun, nullptr);
        EXPECT_EQ(sun->intensity < 0.75f && sun->colour.b > sun->colour.r, night)
            << "level " << level;
    }
}

}  // namespace
}  // namespace qv
