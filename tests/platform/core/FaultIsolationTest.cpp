/*
 * Checks that an exception from one component stays with that component: it is disabled, the log
 * says why, and the other components go on. The first half throws from each hook in turn during
 * real engine frames. The second half covers Listeners and Listener, whose callbacks are tied to
 * an owning component and must end with it, whichever of the two is destroyed first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/app/Engine.h"
#include "platform/scene/Listeners.h"

namespace qv {
namespace {

// Throws from the one hook it is told to; counts its updates.
class Faulty : public Component {
public:
    // bind registers Op under its name, which lets the test call it later through invoke("Op").
    explicit Faulty(std::string hook) : hook_(std::move(hook)) { bind("Op", &Faulty::Op); }
    void awake() override { fail_if("awake"); }
    void start() override { fail_if("start"); }
    void update() override {
        // Counted before the throw, so an update that fails still shows up as 1.
        ++updates;
        fail_if("update");
    }
    void late_update() override { fail_if("late_update"); }
    void Op() { fail_if("Op"); }
    int updates = 0;

private:
    void fail_if(const char* hook) {
        if (hook_ == hook) throw std::runtime_error("boom");
    }
    std::string hook_;
};

class Ticker : public Component {
public:
    void update() override { ++updates; }
    int updates = 0;
};

class FaultIsolationTest : public ::testing::TestWithParam<const char*> {
protected:
    void frame() { engine.frame(1.0 / 60.0); }
    Engine engine{SettingsStore::in_memory()};
};

TEST_P(FaultIsolationTest, AThrowingHandlerDisablesOnlyItsComponent) {
    const std::string hook = GetParam();
    Faulty* faulty = nullptr;
    Ticker* ticker = nullptr;
    engine.scenes().register_scene("S", [&](SceneBuild& b) {
        // The builder has run by the time load_now returns, so both pointers are set before the
        // first frame. The objects belong to the scene, which stays loaded for the whole case.
        faulty = &b.scene().create("Bad").add<Faulty>(hook);
        ticker = &b.scene().create("Good").add<Ticker>();
    });
    ASSERT_NO_THROW(engine.scenes().load_now("S"));
    ASSERT_NO_THROW(frame());
    if (hook == "Op") {
        // Op is called by name, outside the frame hooks. invoke still returns true although the
        // handler throws, and the exception does not reach the caller.
        EXPECT_TRUE(faulty->invoke("Op"));
    }
    ASSERT_NO_THROW(frame());
    ASSERT_NO_THROW(frame());

    EXPECT_FALSE(faulty->enabled());
    EXPECT_TRUE(engine.log().contains("Faulty on \"Bad\" failed in " + hook +
                                      ": boom; the component is disabled"));
    EXPECT_EQ(ticker->updates, 3) << "the frame goes on for the others";
    // A disabled component gets no more frames, so it fails once, not every frame.
    EXPECT_LE(faulty->updates, 1);
}

INSTANTIATE_TEST_SUITE_P(Hooks, FaultIsolationTest,
                         ::testing::Values("awake", "start", "update", "late_update", "Op"));

// Does nothing but own listeners; its type name appears in the log text checked below.
class Owner : public Component {};

TEST(ListenersTest, AListenerEndsWithItsOwnerWhicheverGoesFirst) {
    Engine engine{SettingsStore::in_memory()};
    engine.scenes().register_scene("S", [](SceneBuild&) {});
    engine.scenes().load_now("S");
    Scene& s = engine.scenes().active();
    Owner& kept = s.create("Kept").add<Owner>();
    Owner& gone = s.create("Gone").add<Owner>();

    int kept_calls = 0, gone_calls = 0;
    // Held by pointer so that it can be destroyed before the owner that is still registered with
    // it.
    auto notice = std::make_unique<Listeners<int>>();
    notice->add(kept, [&](int v) { kept_calls += v; });
    notice->add(gone, [&](int v) { gone_calls += v; });
    engine.scenes().destroy(gone.object());
    engine.frame(1.0 / 60.0);
    // Nothing called remove for gone: the end of its owner alone took the listener off the list.
    EXPECT_EQ(notice->size(), 1u);
    notice->raise(2);
    EXPECT_EQ(kept_calls, 2);
    EXPECT_EQ(gone_calls, 0);

    // A one-off callback handed to a service outlives its owner harmlessly too.
    Owner& brief = s.create("Brief").add<Owner>();
    Listener<int> later(brief, [&](int v) { gone_calls += v; });
    engine.scenes().destroy(brief.object());
    engine.frame(1.0 / 60.0);
    // A false result tells the caller that the owner is gone and the callback was not run;
    // gone_calls would be 5 otherwise.
    EXPECT_FALSE(later(5));
    EXPECT_EQ(gone_calls, 0);

    // The notification may go first: its owners keep nothing of it.
    notice.reset();
    engine.scenes().destroy(kept.object());
    EXPECT_NO_THROW(engine.frame(1.0 / 60.0));
}

TEST(ListenersTest, ListenersMayLeaveDuringARaiseAndAThrowDisablesOnlyTheirOwner) {
    Engine engine{SettingsStore::in_memory()};
    engine.scenes().register_scene("S", [](SceneBuild&) {});
    engine.scenes().load_now("S");
    Scene& s = engine.scenes().active();
    Owner& a = s.create("A").add<Owner>();
    Owner& b = s.create("B").add<Owner>();
    Listeners<> notice;
    int b_calls = 0;
    notice.add(a, [&] {
        // Disturbs the raise twice from inside one callback, first by changing the list being gone
        // through and then by throwing. The listener of b comes after it and must still be reached
        // exactly once.
        notice.remove(a);
        throw std::runtime_error("bad listener");
    });
    notice.add(b, [&] { ++b_calls; });
    EXPECT_NO_THROW(notice.raise());
    EXPECT_EQ(b_calls, 1);
    EXPECT_FALSE(a.enabled());
    EXPECT_TRUE(b.enabled());
    EXPECT_TRUE(engine.log().contains(
        "Owner on \"A\" failed in a listener: bad listener; the component is disabled"));
    notice.raise();
    // Only b is left, so the second raise takes b_calls from 1 to 2 and the throwing callback does
    // not run again.
    EXPECT_EQ(notice.size(), 1u);
    EXPECT_EQ(b_calls, 2);
}

}  // namespace
}  // namespace qv
