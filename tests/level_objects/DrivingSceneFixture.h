#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/Gamemanager.h"
#include "level_objects/ParkingSensors.h"
#include "platform/app/Engine.h"

namespace qv::test {

// A bare driving scene with the player's car in it. Triggers are entered by calling their hook
// the way the physics step delivers entries, between frames of 1/60 s of game time.
class DrivingSceneFixture : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    DrivingSceneFixture() {
        // Class-wide fields outlive scenes (and tests); every run starts from a clean board.
        Gamemanager::LevelComplete = 0;
        Gamemanager::Levelfail = 0;
        Gamemanager::counter = 0;
        Gamemanager::hitTextChange = false;
        Gamemanager::carcamerchangerequest = 0;
        Gamemanager::getLevel = 0;
        P1::parking1 = P2::parking2 = P3::parking3 = P4::parking4 = true;  // sensors clear them
        engine.scenes().register_scene("NewMainScene", [](SceneBuild&) {});
        engine.scenes().load_now("NewMainScene");
        car = &make("Car", "Player");
    }

    GameObject& make(std::string name, std::string tag = "Untagged") {
        GameObject& o = engine.scenes().active().create(std::move(name));
        o.tag = std::move(tag);
        return o;
    }
    template <class T>
    T& add(std::string name) {
        return make(std::move(name)).add<T>();
    }

    void frame() { engine.frame(kFrame); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) frame();
    }
    // Runs whole frames covering `seconds` of game time (at time scale 1).
    void run_for(double seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }
    double now() { return engine.clock().time(); }
    const DebugLog& log() { return engine.log(); }
    bool present(const std::string& name) { return engine.scenes().find(name, true) != nullptr; }

    Engine engine{SettingsStore::in_memory()};
    GameObject* car = nullptr;
};

}  // namespace qv::test
