#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/ads/AdSimulation.h"
#include "platform/android/SimulatedJavaBridge.h"
#include "platform/app/System.h"
#include "platform/social/SimulatedPlayGames.h"

namespace qv {

class Engine;
class UiPainter;
class UiSystem;
class Console;
enum class PointerKind;

// The desktop stand-ins for the outside services, plugged into the engine: the three ad
// networks, Play Games and the Java bridge. They advance in real time every frame (ads keep
// playing while the game is paused), draw over the game, and take the pointer while one of
// their full-screen views is open.
class DesktopServices : public System {
public:
    DesktopServices(Engine& engine, const SimulatedAdSettings& ads,
                    const SimulatedPlayGamesSettings& play_games,
                    SimulatedJavaBridge::ClipboardSink clipboard);
    ~DesktopServices() override;

    AdSimulation& ads() { return ads_; }
    SimulatedPlayGames& play_games() { return play_games_; }
    SimulatedJavaBridge& java() { return java_; }

    void end_frame() override;
    void paint(UiPainter& painter) const;
    // True when an overlay took the pointer.
    bool pointer(PointerKind kind, glm::vec2 p);

    void register_console(Console& console);

private:
    Engine& engine_;
    AdSimulation ads_;
    SimulatedPlayGames play_games_;
    SimulatedJavaBridge java_;
};

}  // namespace qv
