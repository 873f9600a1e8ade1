#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "launch/DesktopHaptics.h"
#include "platform/ads/AdLayout.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ads/OverlayTapGuard.h"
#include "platform/android/SimulatedJavaBridge.h"
#include "platform/app/System.h"
#include "platform/social/SimulatedPlayGames.h"

namespace qv {

class Engine;
class UiPainter;
struct UiBox;
class UiSystem;
class Console;
enum class PointerKind;

// The desktop stand-ins for the outside services, plugged into the engine: the three ad
// networks, Play Games, the Java bridge and the vibration. They advance in real time every frame
// (ads keep playing while the game is paused), draw over the game, and take the pointer while one
// of their full-screen views is open.
class DesktopServices : public System {
public:
    DesktopServices(Engine& engine, const SimulatedAdSettings& ads,
                    const SimulatedPlayGamesSettings& play_games,
                    SimulatedJavaBridge::ClipboardSink clipboard);
    ~DesktopServices() override;
    SystemOrder order() const override { return SystemOrder::services; }

    AdSimulation& ads() { return ads_; }
    SimulatedPlayGames& play_games() { return play_games_; }
    SimulatedJavaBridge& java() { return java_; }
    DesktopHaptics& haptics() { return haptics_; }

    void end_frame() override;
    void paint(UiPainter& painter) const;
    // True when an overlay took the pointer, or one closed a moment ago (OverlayTapGuard).
    bool pointer(PointerKind kind, glm::vec2 p);
    // Esc or Back: closes an open full-screen view that may be closed. True when a view is open
    // (or has just closed), so that the press does not act on the screen behind it.
    bool back();

    // The game's buttons on screen now, which the close button keeps clear of.
    std::function<std::vector<UiBox>()> game_buttons;
    // Where the close button of the open full-screen view sits, in reference points: placed
    // clear of the game's buttons when the view is first asked about, and kept there while it
    // is open, whatever loads beneath it (a tap where it was must still close it).
    AdRect close_button() const;

    void register_console(Console& console);

private:
    // Which full-screen view is on top: its network (-1 for the leaderboard) and opening tick,
    // on which screen.
    struct ViewKey {
        int view = 0;
        std::int64_t opened = 0;
        AdRect screen;
        bool operator==(const ViewKey&) const = default;
    };
    std::optional<ViewKey> top_view() const;
    bool full_screen_open() const;

    Engine& engine_;
    OverlayTapGuard guard_;
    AdSimulation ads_;
    SimulatedPlayGames play_games_;
    SimulatedJavaBridge java_;
    DesktopHaptics haptics_{java_};
    struct PlacedClose {
        ViewKey view;
        AdRect rect;
    };
    mutable std::optional<PlacedClose> placed_close_;
};

}  // namespace qv
