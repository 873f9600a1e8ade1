#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "scenes/CarParkFittings.h"
#include "scenes/SceneAssets.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

// Every screen and each family of levels stands on a floor of its own look, and none on the
// test pattern (the sandbox's alone).
TEST(LotLooksTest, NoScreenShowsTheTestPatternAndEachFamilyItsOwnGround) {
    struct Case {
        const char* scene;
        int level;
        const char* ground;  // the ground's texture, or null where there is no Ground
    };
    const Case cases[] = {
        {"MainMenu", 0, nullptr},
        {"Garage", 0, nullptr},
        {"LevelSelection", 0, nullptr},
        {"NewMainScene", 1, "asphalt"},
        {"NewMainScene", 10, "asphalt"},
        {"NewMainScene", 11, "worn asphalt"},
        {"NewMainScene", 21, "yard concrete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.level));
        testing::HeadlessGame game;
        game.engine.store().set_int(keys::Level, c.level);
        game.engine.scenes().load_now(c.scene);
        game.engine.frame(1.0 / 60.0);
        Scene& s = game.engine.scenes().active();
        for (Component* component : s.components()) {
            auto* r = dynamic_cast<MeshRenderer*>(component);
            if (!r || !r->object().active_in_hierarchy()) continue;
            for (const SceneMaterial& m : r->materials) {
                if (!m.texture) continue;
                EXPECT_NE(m.texture->name, "checker") << r->object().name();
            }
        }
        if (!c.ground) continue;
        GameObject* ground = s.find("Ground", true);
        ASSERT_NE(ground, nullptr);
        MeshRenderer& r = *ground->get<MeshRenderer>();
        const SceneMaterial& m = r.material();
        ASSERT_TRUE(m.texture);
        EXPECT_EQ(m.texture->name, c.ground);
        // One repeat covers 12 m: the mesh's own repeats times the material's (tiles a few
        // centimetres wide drew rings of moire in the distance).
        float extent = 0.0f, uv = 0.0f;
        for (const Vertex& v : r.mesh->data.vertices) {
            extent = std::max(extent, v.position.x * 2);
            uv = std::max(uv, v.uv.x);
        }
        EXPECT_NEAR(extent / (uv * m.texture_scale.x), 12.0f, 0.01f);
    }
}

// The height bars over the ramps' mouths have nothing under them to stop a car: every car
// must pass under them with room to bounce.
TEST(LotLooksTest, EveryCarPassesUnderTheHeightBars) {
    testing::HeadlessGame game;
    Scene& s = game.engine.scenes().active();
    for (int n = 0; n < 7; ++n) {
        GameObject& holder = s.create("Car" + std::to_string(n));
        const CarModel car = build_car_model(s, holder, n);
        float top = 0.0f;  // the body's highest point over the ground
        for (const Vertex& v : car.body->get<MeshRenderer>()->mesh->data.vertices)
            top = std::max(top, v.position.y);
        EXPECT_LT(std::max(top, car.size.y), kHeightBarClearance - 0.3f) << "car " << n;
    }
}

}  // namespace
}  // namespace qv
