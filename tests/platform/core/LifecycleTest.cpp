/*
 * Runs small scenes through the engine and checks when component hooks are called and which
 * objects a scene still holds. A scene is registered with a builder, entered at once or by a
 * deferred load, then stepped frame by frame. Recorder components append their calls to the shared
 * g_calls, which the tests compare as a whole sequence or by count and position. Removals and
 * scene switches are looked at both before and after the frame that carries them out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"

namespace qv {
namespace {

// Shared by the recorders of a test, in call order. Being global it outlives the fixture's engine,
// so a hook called while the engine is torn down still has a list to write to; SetUp empties it
// for the next test.
std::vector<std::string> g_calls;

// Records its hooks as "<name>.<hook>".
class Recorder : public Component {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void awake() override { g_calls.push_back(name_ + ".awake"); }
    void start() override { g_calls.push_back(name_ + ".start"); }
    void update() override { g_calls.push_back(name_ + ".update"); }
    void late_update() override { g_calls.push_back(name_ + ".late"); }
    void on_destroy() override { g_calls.push_back(name_ + ".destroy"); }

private:
    std::string name_;
};

// Has no hooks and leaves g_calls alone; it gives look-ups by kind something to find, and the
// drawn list something to leave out.
struct Marker : Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    void frame() { engine.frame(1.0 / 60.0); }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call));
    }
    // Position of the first such call, or -1 if there was none; later repeats do not change it.
    int index(const std::string& call) const {
        auto it = std::find(g_calls.begin(), g_calls.end(), call);
        return it == g_calls.end() ? -1 : static_cast<int>(it - g_calls.begin());
    }
    Engine engine{SettingsStore::in_memory()};
};

TEST_F(LifecycleTest, AwakeAtCreationThenStartsBeforeFirstUpdateFirstStarterFirst) {
    engine.scenes().register_scene("A", [](SceneBuild& b) {
        b.scene().create("one").add<Recorder>("one");
        auto& lead = b.scene().create("lead").add<Recorder>("lead");
        // Created second but started first: the lower start_order moves only the start hook, while
        // awake keeps the order of creation.
        lead.start_order = -1;
    });
    engine.scenes().load_now("A");
    // Creation hooks run when the scene is entered, before any frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one.awake", "lead.awake"}));
    frame();
    EXPECT_LT(index("lead.start"), index("one.start"));
    EXPECT_LT(index("one.start"), index("one.update"));
    EXPECT_LT(index("one.update"), index("lead.late"));
    frame();
    EXPECT_EQ(count("one.start"), 1);
    EXPECT_EQ(count("one.update"), 2);
}

TEST_F(LifecycleTest, InactiveObjectsStartWhenFirstActivated) {
    GameObject* hidden = nullptr;
    engine.scenes().register_scene("A", [&](SceneBuild& b) {
        GameObject& parent = b.scene().create("group");
        // Only the group is switched off. The child's own flag is not touched, so the test shows
        // that an inactive parent is enough to hold back even awake.
        parent.set_active(false);
        hidden = &b.scene().create("child", &parent);
        hidden->add<Recorder>("child");
    });
    engine.scenes().load_now("A");
    frame();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(hidden->active_in_hierarchy());
    hidden->parent()->set_active(true);
    frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.awake", "child.start", "child.update",
                                                 "child.late"}));
}

TEST_F(LifecycleTest, RemovalTakesEffectAtEndOfFrame) {
    GameObject* doomed = nullptr;
    engine.scenes().register_scene("A", [&](SceneBuild& b) {
        doomed = &b.scene().create("doomed");
        doomed->add<Recorder>("doomed");
        b.scene().create("child", doomed).add<Recorder>("child");
    });
    engine.scenes().load_now("A");
    frame();
    // Only the parent is named here; the child must go with it, with its own destroy hook called
    // once.
    engine.scenes().destroy(*doomed);
    // Still there until the frame ends; look-ups skip it already.
    EXPECT_EQ(engine.scenes().active().objects().size(), 2u);
    EXPECT_EQ(engine.scenes().find("doomed"), nullptr);
    frame();
    EXPECT_EQ(count("doomed.destroy"), 1);
    EXPECT_EQ(count("child.destroy"), 1);
    EXPECT_TRUE(engine.scenes().active().objects().empty());
}

// A kind that the drawing systems look for.
struct Drawn : Component {
    // The role given to the base class is what puts the component in the drawn list; Marker gives
    // none and stays out.
    Drawn() : Component(Role::mesh) {}
};

// The scene's list of drawn components follows its components: made, moved to the persistent
// scene, removed, and gone with the scene.
TEST_F(LifecycleTest, DrawnComponentsAreListedWhileTheyLive) {
    std::vector<Component*> made;
    engine.scenes().register_scene("A", [&](SceneBuild& b) {
        for (const char* name : {"crate", "plain", "car", "service"}) {
            GameObject& o = b.scene().create(name);
            if (std::string_view(name) == "plain") {
                o.add<Marker>();
            } else {
                // Ends up as crate, car, service at indices 0, 1 and 2, in creation order, with
                // plain skipped.
                made.push_back(&o.add<Drawn>());
            }
        }
    });
    engine.scenes().register_scene("B", [](SceneBuild&) {});
    engine.scenes().load_now("A");
    SceneManager& scenes = engine.scenes();
    EXPECT_EQ(scenes.active().drawn(), made);
    scenes.make_persistent(*scenes.find("service"));
    // After this frame made[0] points to a removed component, so the checks below use only
    // made[1], the car, and made[2], the service.
    scenes.destroy(*scenes.find("crate"));
    frame();
    EXPECT_EQ(scenes.active().drawn(), std::vector<Component*>{made[1]});
    EXPECT_EQ(scenes.persistent().drawn(), std::vector<Component*>{made[2]});
    scenes.load_now("B");
    EXPECT_TRUE(scenes.active().drawn().empty());
    // The same address as at creation: moving to the persistent scene keeps the component itself,
    // and loading B does not touch it.
    EXPECT_EQ(scenes.persistent().drawn(), std::vector<Component*>{made[2]});
}

// Makes one recorded object in its first update and removes it in its fourth, before that
// object's own update of the frame.
class Spawner : public Component {
public:
    void update() override {
        ++frames_;
        if (frames_ == 1) {
            made_ = &object().scene().create("made");
            made_->add<Recorder>("made");
        }
        // True in one frame only, so made_ is not used again after its object is gone.
        if (frames_ == 4) scenes().destroy(*made_);
    }

private:
    int frames_ = 0;
    GameObject* made_ = nullptr;
};

TEST_F(LifecycleTest, ComponentMadeInAnUpdateRunsFromTheNextFrameUntilItGoes) {
    engine.scenes().register_scene("A",
                                   [](SceneBuild& b) { b.scene().create("s").add<Spawner>(); });
    engine.scenes().load_now("A");
    // Frame 1 makes the object, which gets only awake. Frames 2 and 3 give the two update and late
    // pairs, with start before the first. In frame 4 it is removed before its turn, so only
    // destroy follows, and frame 5 adds nothing.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"made.awake", "made.start", "made.update", "made.late",
                                        "made.update", "made.late", "made.destroy"}));
}

TEST_F(LifecycleTest, LoadAfterCurrentFrameAndPersistentObjectsSurvive) {
    engine.scenes().register_scene("A", [](SceneBuild& b) {
        b.scene().create("a").add<Recorder>("a");
        b.scene().create("service").add<Recorder>("service");
    });
    engine.scenes().register_scene("B",
                                   [](SceneBuild& b) { b.scene().create("b").add<Recorder>("b"); });
    engine.scenes().load_now("A");
    frame();
    engine.scenes().make_persistent(*engine.scenes().find("service"));
    // Drops the calls of the first frame, so the counts below start with A's last frame.
    g_calls.clear();
    ASSERT_TRUE(engine.scenes().load("B"));
    EXPECT_EQ(engine.scenes().active().name(), "A");
    frame();  // A still runs this frame, then B replaces it
    EXPECT_EQ(count("a.update"), 1);
    EXPECT_EQ(count("a.destroy"), 1);
    EXPECT_EQ(engine.scenes().active().name(), "B");
    frame();
    EXPECT_EQ(count("b.start"), 1);
    // One update in A's last frame and one in B's first: the switch neither skips nor restarts it.
    EXPECT_EQ(count("service.update"), 2);
    EXPECT_EQ(count("service.destroy"), 0);
    EXPECT_NE(engine.scenes().find("service"), nullptr);
    EXPECT_FALSE(engine.scenes().load("Nowhere"));
    // Made in A's memory, which outlives A while the object lives (the address checker sees
    // any use of it once freed); the object grows there and goes at last.
    engine.scenes().find("service")->add<Recorder>("late");
    frame();
    EXPECT_EQ(count("late.update"), 1);
    engine.scenes().destroy(*engine.scenes().find("service"));
    frame();
    EXPECT_EQ(count("service.destroy"), 1);
    EXPECT_EQ(count("late.destroy"), 1);
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressOverFrames) {
    engine.scenes().register_scene("A", [](SceneBuild&) {});
    engine.scenes().register_scene("B", [](SceneBuild& b) {
        for (int i = 0; i < 3; ++i) {
            // The steps run in later frames, after this loop has ended, so i is copied; b is held
            // by reference and must live until the last step has run.
            b.add_step([&b, i] { b.scene().create("part" + std::to_string(i)); });
        }
    });
    engine.scenes().load_now("A");
    auto op = engine.scenes().load_async("B");
    ASSERT_TRUE(op);
    std::vector<float> progress{op->progress};
    int frames = 0;
    // The limit of 20 makes a load that never finishes fail the checks below instead of hanging
    // the test.
    while (!op->done && frames < 20) {
        frame();
        ++frames;
        progress.push_back(op->progress);
    }
    EXPECT_TRUE(op->done);
    EXPECT_EQ(frames, 4);  // three steps, then the swap
    // Equal neighbours pass: progress may stand still for a frame but may not fall.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(engine.scenes().active().objects().size(), 3u);
}

TEST_F(LifecycleTest, LookupsByTagAndKindSeeActiveObjectsOnly) {
    engine.scenes().register_scene("A", [](SceneBuild& b) {
        b.scene().create("m1").add<Marker>();
        b.scene().create("m2").add<Marker>();
        GameObject& off = b.scene().create("m3");
        off.add<Marker>();
        off.set_active(false);
        b.scene().create("car").tag = "Player";
    });
    engine.scenes().load_now("A");
    EXPECT_EQ(engine.scenes().count_active<Marker>(), 2);
    EXPECT_EQ(&engine.scenes().find_first<Marker>()->object(), engine.scenes().find("m1"));
    EXPECT_EQ(engine.scenes().find_with_tag("Player")->name(), "car");
    EXPECT_EQ(engine.scenes().find("m3"), nullptr);
    // With true as second argument the look-up also finds inactive objects, which proves m3 exists
    // and was only skipped above.
    EXPECT_NE(engine.scenes().find("m3", true), nullptr);
}

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPlaceWhenReparented) {
    Engine engine{SettingsStore::in_memory()};
    engine.scenes().register_scene("A", [](SceneBuild& b) {
        GameObject& parent = b.scene().create("parent");
        parent.transform().local_position = {10, 0, 0};
        parent.transform().set_euler_angles({0, 90, 0});
        GameObject& child = b.scene().create("child", &parent);
        // The parent's turn takes (0, 0, -1) to (-1, 0, 0); added to the parent's place (10, 0, 0)
        // that gives (9, 0, 0) in the world.
        child.transform().local_position = {0, 0, -1};  // one metre ahead of the parent
        b.scene().create("other").transform().local_position = {1, 2, 3};
    });
    engine.scenes().load_now("A");
    GameObject* child = engine.scenes().find("child");
    // Turning 90 degrees about Y makes -Z (forward) point along -X.
    const glm::vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 9.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // To stay at (9, 0, 0) under a parent at (1, 2, 3), the local position has to be worked out
    // anew as (8, -2, -3). Had the old local value been kept, the child would jump to (1, 2, 2).
    child->set_parent(engine.scenes().find("other"));
    const glm::vec3 q = child->transform().position();
    EXPECT_NEAR(q.x, 9.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace qv
