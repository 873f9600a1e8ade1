#include <gtest/gtest.h>

#include <string>

#include "platform/app/Engine.h"

namespace qv {
namespace {

// Notes its name at each hook it takes part in.
class Named : public System {
public:
    Named(std::string& trace, const char* name, SystemOrder order)
        : trace_(trace), name_(name), order_(order) {}
    SystemOrder order() const override { return order_; }
    void input() override { trace_ += name_; }

private:
    std::string& trace_;
    const char* name_;
    SystemOrder order_;
};

// Systems run in their order at every hook whichever way round they were made and added (the
// launcher, the tests and the benches each make them in their own sequence); adding one twice
// leaves it once, and one of no stated order runs after the engine's own.
TEST(SystemOrder, IsTheSameWhicheverWayRoundSystemsAreAdded) {
    std::string trace;
    Engine engine(SettingsStore::in_memory());
    Named audio(trace, "A", SystemOrder::audio);
    Named test(trace, "T", SystemOrder::other);
    Named input(trace, "I", SystemOrder::input);
    Named ui(trace, "U", SystemOrder::ui);
    Named physics(trace, "P", SystemOrder::physics);
    Named render(trace, "R", SystemOrder::render);
    Named ui2(trace, "u", SystemOrder::ui);
    for (System* s : {&audio, &test, &input, &ui, &physics, &render, &ui, &ui2})
        engine.add_system(*s);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(trace, "PUuRIAT");
    engine.remove_system(ui);
    trace.clear();
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(trace, "PuRIAT");
}

}  // namespace
}  // namespace qv
