#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "scenes/CityAround.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

// The city is seen from the lot on a phone: it stays within a vertex budget that a software
// rasterizer draws in a fraction of a frame, and it stands clear of the lot (the fence on the
// lot's wall aside), where it would be driven through.
TEST(CityAroundTest, TheCityStaysCheapAndOutsideTheLot) {
    testing::HeadlessGame game;
    Scene& scene = game.engine.scenes().active();
    const std::size_t before = scene.components().size();
    constexpr float kLotHalf = 120.0f, kWallThickness = 0.4f;
    const CityLooks looks = build_city_around(scene, kLotHalf, 1.2f, BakedLight{});
    std::size_t total = 0;
    for (std::size_t i = before; i < scene.components().size(); ++i) {
        auto* r = dynamic_cast<MeshRenderer*>(scene.components()[i]);
        if (!r) continue;
        SCOPED_TRACE(r->object().name());
        const MeshData& m = r->mesh->data;
        EXPECT_EQ(validate_mesh(m), "");
        // By night the night blocks stand in for the day ones: one of the two is drawn.
        if (r->object().name().rfind("CityBlockNight", 0) != 0) total += m.vertices.size();
        for (const Vertex& v : m.vertices) {
            const float out = std::max(std::abs(v.position.x), std::abs(v.position.z));
            ASSERT_GE(out, kLotHalf - kWallThickness / 2) << v.position.x << ", " << v.position.z;
        }
    }
    EXPECT_LT(total, 20000u);
    EXPECT_FALSE(looks.details.empty());
    EXPECT_EQ(looks.day_blocks.size(), looks.night_blocks.size());
    EXPECT_FALSE(looks.day_blocks.empty());
}

// The finer details show at High only; the buildings and the sky at every quality.
TEST(CityAroundTest, DetailsShowAtHighQualityOnly) {
    for (GraphicsQuality q : {GraphicsQuality::High, GraphicsQuality::Auto, GraphicsQuality::Low}) {
        testing::HeadlessGame game;
        game.engine.app().graphics_quality = q;
        game.engine.store().set_int(keys::Level, 11);
        game.engine.scenes().load_now("NewMainScene");
        game.engine.frame(1.0 / 60.0);
        Scene& s = game.engine.scenes().active();
        const auto active = [&](const char* name) {
            GameObject* o = s.find(name, true);
            return o && o->active_in_hierarchy();
        };
        SCOPED_TRACE(static_cast<int>(q));
        EXPECT_EQ(active("CityDetails[0]"), q == GraphicsQuality::High);
        EXPECT_TRUE(active("CityBlock[0]"));
        EXPECT_FALSE(active("CityBlockNight[0]"));  // a day level
        EXPECT_TRUE(active("AfternoonSky"));  // the car park's levels
        EXPECT_FALSE(active("DaySky"));
    }
}

}  // namespace
}  // namespace qv
