#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace qv {
namespace {

glm::vec3 place_of(const glm::mat4& m) {
    return glm::vec3(m[3]);
}

// Counts what enters its object's volume.
struct EntryCounter : Component {
    int entered = 0;
    void on_trigger_enter(GameObject&) override { ++entered; }
};

// A group at the origin holding a fixed box one metre east and a trigger volume two metres
// south, with a kinematic block off to the side; the world is read back after each change.
class PhysicsSystemTest : public ::testing::Test {
public:
    void SetUp() override {
        engine.scenes().register_scene("S", [this](SceneBuild& b) {
            Scene& s = b.scene();
            group = &s.create("Group");
            box = &s.create("Box", group);
            box->transform().local_position = {1, 0, 0};
            box_collider = &box->add<Collider>();
            volume = &s.create("Volume", group);
            volume->transform().local_position = {0, 0, 2};
            Collider& v = volume->add<Collider>();
            v.is_trigger = true;
            v.size = {2, 2, 2};
            counter = &volume->add<EntryCounter>();
            block = &s.create("Block");
            block->transform().local_position = {10, 0, 2};
            Collider& k = block->add<Collider>();
            k.body = BodyType::kinematic;
            if (build_extra) build_extra(s);
        });
        engine.scenes().register_scene("Empty", [](SceneBuild&) {});
    }
    void load() {
        engine.scenes().load_now("S");
        frame();
    }
    void frame() { engine.frame(1.0 / 60.0); }

    BodyId box_body() { return physics.body_of(*box_collider); }
    // The volume's world state through the debug shapes: there is no collider-to-trigger look-up.
    std::vector<glm::vec3> volumes() {
        std::vector<glm::vec3> out;
        physics.world().for_each_debug_shape([&](const DebugShape& d) {
            if (d.trigger) out.push_back(place_of(d.transform));
        });
        return out;
    }

    Engine engine{SettingsStore::in_memory()};
    PhysicsSystem physics{engine};
    std::function<void(Scene&)> build_extra;
    GameObject* group = nullptr;
    GameObject* box = nullptr;
    GameObject* volume = nullptr;
    GameObject* block = nullptr;
    Collider* box_collider = nullptr;
    EntryCounter* counter = nullptr;
};

// Fixed colliders and volumes are not looked at every step: each way the game changes them
// must still reach the world by the next step.
TEST_F(PhysicsSystemTest, FixedCollidersAndVolumesFollowEveryChangeOfTheirObjects) {
    struct Case {
        const char* what;
        std::function<void(PhysicsSystemTest&)> change;
        bool box_on;
        glm::vec3 box_at;
        std::vector<glm::vec3> volumes_at;  // empty: the volume is off
    };
    const std::vector<Case> cases = {
        {"the group moved",
         [](auto& t) {
             t.group->transform().set_position({5, 0, 0});
         },
         true,
         {6, 0, 0},
         {{5, 0, 2}}},
        // 90 degrees to the left: east turns to north (-Z), south to east.
        {"the group turned",
         [](auto& t) {
             t.group->transform().set_euler_angles({0, 90, 0});
         },
         true,
         {0, 0, -1},
         {{2, 0, 0}}},
        {"a field written, then told",
         [](auto& t) {
             t.box->transform().local_position = {3, 0, 0};
             t.box->transform().moved();
         },
         true,
         {3, 0, 0},
         {{0, 0, 2}}},
        {"the group hidden", [](auto& t) { t.group->set_active(false); }, false, {1, 0, 0}, {}},
        {"hidden, moved and shown in one frame",
         [](auto& t) {
             t.group->set_active(false);
             t.group->transform().set_position({0, 0, 7});
             t.group->set_active(true);
         },
         true,
         {1, 0, 7},
         {{0, 0, 9}}},
        {"the box's collider switched off",
         [](auto& t) { t.box_collider->set_enabled(false); },
         false,
         {1, 0, 0},
         {{0, 0, 2}}},
        {"the volume moved to another parent",
         [](auto& t) { t.volume->set_parent(t.block, false); },
         true,
         {1, 0, 0},
         {{10, 0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.scenes().load_now("Empty");
        load();
        c.change(*this);
        frame();
        ASSERT_TRUE(box_body().valid());
        EXPECT_EQ(physics.world().collider_enabled(box_body()), c.box_on);
        const glm::vec3 at = physics.world().position(box_body());
        EXPECT_NEAR(glm::distance(at, c.box_at), 0.0f, 1e-4f);
        const std::vector<glm::vec3> seen = volumes();
        ASSERT_EQ(seen.size(), c.volumes_at.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(glm::distance(seen[i], c.volumes_at[i]), 0.0f, 1e-4f);
        }
    }
}

TEST_F(PhysicsSystemTest, ColliderSwitchedOffWhileItsSceneIsBuiltStartsOff) {
    build_extra = [](Scene& s) {
        GameObject& wall = s.create("Wall");
        wall.add<Collider>().set_enabled(false);
    };
    load();
    const Collider* wall = engine.scenes().find("Wall")->get<Collider>();
    EXPECT_FALSE(physics.world().collider_enabled(physics.body_of(*wall)));
}

TEST_F(PhysicsSystemTest, VolumeMovedOntoABodyReportsTheEntryOnce) {
    load();
    group->transform().set_position({10, 0, 0});  // the volume lands on the block
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(counter->entered, 1);
}

TEST_F(PhysicsSystemTest, DynamicBodyFallsAndItsObjectFollows) {
    build_extra = [](Scene& s) {
        GameObject& ground = s.create("Ground");
        ground.transform().local_position = {0, -30.5f, 0};
        ground.add<Collider>().size = {50, 1, 50};
        GameObject& crate = s.create("Crate");
        crate.transform().local_position = {20, -25, 0};
        Collider& c = crate.add<Collider>();
        c.body = BodyType::dynamic;
        c.mass = 10;
    };
    load();
    for (int i = 0; i < 180; ++i) frame();
    // Resting on the ground's top at y = -30, half a metre up.
    EXPECT_NEAR(engine.scenes().find("Crate")->transform().position().y, -29.5f, 0.05f);
}

// A removed collider's user value must never name a later one, or events of a stale step
// would reach the wrong object.
TEST_F(PhysicsSystemTest, RemovedCollidersNameNothingAfterTheirSlotsServeNewOnes) {
    load();
    const std::uint64_t old_user = physics.world().user(box_body());
    ASSERT_EQ(physics.object_of(old_user), box);
    engine.scenes().load_now("Empty");
    EXPECT_EQ(physics.world().body_count(), 0u);
    EXPECT_TRUE(volumes().empty());
    EXPECT_EQ(physics.object_of(old_user), nullptr);
    load();
    EXPECT_EQ(physics.world().body_count(), 2u);
    EXPECT_EQ(physics.object_of(old_user), nullptr);
    EXPECT_EQ(physics.object_of(physics.world().user(box_body())), box);
}

TEST_F(PhysicsSystemTest, DestroyedObjectLeavesTheWorldAtTheEndOfTheFrame) {
    load();
    engine.scenes().destroy(*group);
    frame();
    EXPECT_EQ(physics.world().body_count(), 1u);  // the block
    EXPECT_TRUE(volumes().empty());
    frame();
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Two games at once (a replay checked beside the running game): each collider joins the physics
// of the engine its scene runs in, whichever engine was made last.
TEST(PhysicsOfItsEngine, ACollidersBodyIsInItsOwnEnginesWorld) {
    Engine first(SettingsStore::in_memory());
    PhysicsSystem first_physics(first);
    Engine second(SettingsStore::in_memory());
    PhysicsSystem second_physics(second);
    for (Engine* e : {&first, &second}) {
        e->scenes().register_scene("S",
                                   [](SceneBuild& b) { b.scene().create("Box").add<Collider>(); });
    }
    first.scenes().load_now("S");
    first.frame(1.0 / 60.0);
    EXPECT_EQ(first_physics.world().body_count(), 1u);
    EXPECT_EQ(second_physics.world().body_count(), 0u);
    first.scenes().unload_all();
    EXPECT_EQ(first_physics.world().body_count(), 0u);
}

}  // namespace
}  // namespace qv
