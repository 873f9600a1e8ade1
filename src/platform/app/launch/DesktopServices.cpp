/*
 * Plugs simulated ads, Play Games and a Java bridge into the engine's service slots, so the game
 * runs on a desktop without the real ones. The engine's frame drives their timers through
 * end_frame, while pointer and paint give them a screen: pointer swallows input while an ad or a
 * Play Games screen is up, and paint draws whatever state the simulations hold. Console commands
 * reach the same ad simulation. The engine must outlive this object, since the destructor still
 * calls into it.
 */
#include "platform/app/launch/DesktopServices.h"

#include <cmath>
#include <cstdio>

#include "platform/ads/AdLayout.h"
#include "platform/app/Console.h"
#include "platform/app/Engine.h"
#include "platform/ui/UiSystem.h"

namespace qv {

namespace {

// Ad rectangles and the painter share one coordinate space, so the integers convert without
// scaling.
UiBox box(const AdRect& r) {
    return UiBox{float(r.x), float(r.y), float(r.width), float(r.height)};
}

const char* network_name(AdNetwork n) {
    switch (n) {
        case AdNetwork::admob:
            return "AdMob";
        case AdNetwork::vidora:
            return "Vidora";
        case AdNetwork::heyzap:
            return "Heyzap";
    }
    // Reached only by a value outside the three enumerators.
    return "Ad";
}

constexpr UiBox kScreenBox{0, 0, 1280, 720};
const glm::vec4 kWhite{1, 1, 1, 1};

}  // namespace

DesktopServices::DesktopServices(Engine& engine, const SimulatedAdSettings& ads,
                                 const SimulatedPlayGamesSettings& play_games,
                                 SimulatedJavaBridge::ClipboardSink clipboard)
    : engine_(engine), ads_(ads), play_games_(play_games), java_({}, std::move(clipboard)) {
    // The slots receive plain pointers to this object's members, so it must stay at one address
    // while the game uses them.
    Services& s = engine_.services();
    s.admob = &ads_.admob();
    s.vidora = &ads_.vidora();
    s.heyzap = &ads_.heyzap();
    s.play_games = &play_games_;
    s.java = &java_;
    engine_.add_system(*this);
}

DesktopServices::~DesktopServices() {
    engine_.remove_system(*this);
    // Resets every slot, including those the constructor never filled, so no pointer to the dying
    // members remains.
    engine_.services() = Services{};
}

void DesktopServices::end_frame() {
    // Real time rather than game time, so an ad's countdown keeps running while the game's time
    // scale is 0.
    const double dt = engine_.clock().real_delta_time();
    ads_.advance(dt);
    play_games_.advance(dt);
    java_.advance(dt);
}

bool DesktopServices::pointer(PointerKind kind, glm::vec2 p) {
    // Ads are asked first because paint draws them above the Play Games screen. Both share one
    // close button position, and returning here keeps the tap that closes an ad from also closing
    // the screen beneath.
    if (ads_.takes_input()) {
        const AdRect close = overlay_close_button();
        // Only the release closes; every other event is still reported as taken, so nothing below
        // reacts to it.
        if (kind == PointerKind::Up && close.contains(int(p.x), int(p.y))) ads_.close_overlay();
        return true;
    }
    if (play_games_.takes_input()) {
        const AdRect close = overlay_close_button();
        if (kind == PointerKind::Up && close.contains(int(p.x), int(p.y)))
            play_games_.close_screen();
        return true;
    }
    return false;
}

void DesktopServices::paint(UiPainter& painter) const {
    // Painting runs from back to front: banners, Play Games screen, full-screen ads, toast.
    for (const AdBanner& b : ads_.simulated_admob().banners()) {
        const UiBox r = box(b.rect);
        painter.fill(r, glm::vec4(0.98f, 0.98f, 0.94f, 0.96f), 4.0f);
        painter.fill(UiBox{r.x, r.y, 34, 20}, glm::vec4(0.95f, 0.75f, 0.1f, 1), 3.0f);
        painter.text(UiBox{r.x, r.y, 34, 20}, "Ad", 14, glm::vec4(0, 0, 0, 1),
                     TextAlignment::Centre, true);
        // Text shrinks with low banners: a height of 50 gives 22.5, while 28 is the ceiling from
        // about 63 upwards.
        painter.text(r, b.name, std::min(28.0f, r.h * 0.45f), glm::vec4(0.15f, 0.15f, 0.2f, 1),
                     TextAlignment::Centre, true);
    }
    if (const std::optional<PlayGamesScreen> screen = play_games_.screen()) {
        painter.fill(kScreenBox, glm::vec4(0.05f, 0.12f, 0.09f, 0.96f), 0);
        painter.text(UiBox{0, 40, 1280, 60}, screen->title, 44, kWhite, TextAlignment::Centre,
                     true);
        float y = 130;
        if (screen->rows.empty()) {
            painter.text(UiBox{0, y, 1280, 40}, "Nothing here yet", 28, kWhite,
                         TextAlignment::Centre, false);
        }
        for (const auto& row : screen->rows) {
            // Label and value columns together span 340 to 940, centred on the 1280 wide screen.
            painter.text(UiBox{340, y, 400, 40}, row.label, 28, kWhite, TextAlignment::Left, false);
            painter.text(UiBox{740, y, 200, 40}, row.value, 28, kWhite, TextAlignment::Right, true);
            y += 48;
        }
        const AdRect c = overlay_close_button();
        painter.fill(box(c), glm::vec4(0.9f, 0.9f, 0.9f, 1), 32);
        painter.text(box(c), "X", 32, glm::vec4(0, 0, 0, 1), TextAlignment::Centre, true);
    }
    for (const AdOverlay& o : ads_.overlays()) {
        painter.fill(kScreenBox, glm::vec4(0.08f, 0.08f, 0.1f, 0.97f), 0);
        const bool rewarded = o.format == AdFormat::rewarded;
        painter.text(
            UiBox{0, 250, 1280, 80},
            std::string(network_name(o.network)) + (rewarded ? " rewarded video" : " interstitial"),
            56, kWhite, TextAlignment::Centre, true);
        painter.text(UiBox{0, 340, 1280, 40}, "A simulated full-screen ad", 28,
                     glm::vec4(0.7f, 0.7f, 0.75f, 1), TextAlignment::Centre, false);
        char left[32];
        // Rounds up, so 4.2 seconds left reads 5, and 0 appears only once the time is over.
        std::snprintf(left, sizeof left, "%d", static_cast<int>(std::ceil(o.seconds_left)));
        painter.text(UiBox{0, 420, 1280, 60}, left, 48, glm::vec4(0.98f, 0.66f, 0.13f, 1),
                     TextAlignment::Centre, true);
        if (o.closable) {
            const AdRect c = overlay_close_button();
            painter.fill(box(c), glm::vec4(0.9f, 0.9f, 0.9f, 1), 32);
            painter.text(box(c), "X", 32, glm::vec4(0, 0, 0, 1), TextAlignment::Centre, true);
        }
    }
    // Drawn last to stay visible over an ad; pointer ignores it, so it blocks no taps.
    if (auto toast = java_.toast()) {
        const UiBox t{440, 600, 400, 56};
        painter.fill(t, glm::vec4(0.1f, 0.1f, 0.12f, 0.9f), 28);
        painter.text(t, toast->text, 26, kWhite, TextAlignment::Centre, false);
    }
}

void DesktopServices::register_console(Console& console) {
    // The ad commands answer whole lines of their own; keep their fields, drop their "ok".
    auto forward = [](nlohmann::json reply) {
        // A reply lacking "ok" counts as a failure, and one lacking "error" reports "failed".
        if (!reply.value("ok", false)) throw CommandError(reply.value("error", "failed"));
        reply.erase("ok");
        return reply;
    };
    // The handlers copy forward, a local, but hold this object by pointer, so they must not run
    // after it is destroyed.
    console.add_command(
        "ads", [this, forward](const nlohmann::json&) { return forward(ads_.ads_command()); });
    console.add_command("fill", [this, forward](const nlohmann::json& cmd) {
        return forward(ads_.fill_command(cmd));
    });
    console.add_command("video", [this, forward](const nlohmann::json& cmd) {
        return forward(ads_.video_command(cmd));
    });
}

}  // namespace qv
