/*
 * Stands in for the ad networks, Play Games and the Java bridge by putting pointers to its own
 * simulations into the engine's Services. Each frame's end advances them in real time, and paint()
 * draws what they show over the game. While a full-screen view is open, pointer() and back() keep
 * input from the game, and OverlayTapGuard stretches that a little past the closing. Painting and
 * hit testing share one remembered close button place, so a tap lands on what was drawn.
 */
#include "launch/DesktopServices.h"

#include <cmath>
#include <cstdio>

#include "launch/PageHost.h"
#include "platform/ads/AdLayout.h"
#include "platform/app/Console.h"
#include "platform/app/Engine.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiSystem.h"

namespace qv {

namespace {

UiBox box(const AdRect& r) {
    return UiBox{float(r.x), float(r.y), float(r.width), float(r.height)};
}

// Whole reference pixels inside the box.
AdRect ad_rect(const UiBox& b) {
    // The near edges round up and the far ones down, and the size comes from the rounded edges: x
    // 10.4 with width 20 ends at 30.4, which gives x 11 and width 19.
    const int x = static_cast<int>(std::ceil(b.x)), y = static_cast<int>(std::ceil(b.y));
    return AdRect{x, y, static_cast<int>(std::floor(b.x + b.w)) - x,
                  static_cast<int>(std::floor(b.y + b.h)) - y};
}

// Outward to whole reference pixels: what a button covers.
AdRect covering(const UiBox& b) {
    // The opposite rounding of ad_rect: x 10.4 with width 20 gives x 10 and width 21, so a partly
    // covered pixel counts as covered.
    const int x = static_cast<int>(std::floor(b.x)), y = static_cast<int>(std::floor(b.y));
    return AdRect{x, y, static_cast<int>(std::ceil(b.x + b.w)) - x,
                  static_cast<int>(std::ceil(b.y + b.h)) - y};
}

OverlayTapGuard::Phase phase_of(PointerKind kind) {
    switch (kind) {
        case PointerKind::Down:
            return OverlayTapGuard::Phase::down;
        case PointerKind::Move:
            return OverlayTapGuard::Phase::move;
        case PointerKind::Up:
            break;
    }
    return OverlayTapGuard::Phase::up;
}

// The switch has no default, so the last line answers only for a value outside the listed
// networks.
const char* network_name(AdNetwork n) {
    switch (n) {
        case AdNetwork::admob:
            return "AdMob";
        case AdNetwork::vidora:
            return "Vidora";
        case AdNetwork::heyzap:
            return "Heyzap";
    }
    return "Ad";
}

const glm::vec4 kWhite{1, 1, 1, 1};

}  // namespace

// Services receives plain pointers to members of this object, which keeps ownership and so must
// stay at one address while it is registered. The java_ bridge is built before haptics_, which
// holds a reference to it.
DesktopServices::DesktopServices(Engine& engine, const SimulatedAdSettings& ads,
                                 const SimulatedPlayGamesSettings& play_games,
                                 SimulatedJavaBridge::ClipboardSink clipboard)
    : engine_(engine), ads_(ads), play_games_(play_games), java_({}, std::move(clipboard)) {
    Services& s = engine_.services();
    s.admob = &ads_.admob();
    s.vidora = &ads_.vidora();
    s.heyzap = &ads_.heyzap();
    s.play_games = &play_games_;
    s.java = &java_;
    s.haptics = &haptics_;
    // Reports ads only; an open leaderboard does not count here, though full_screen_open()
    // includes it.
    s.full_screen_ad = [this] { return ads_.takes_input(); };
    java_.on_vibrate = [this](int ms) {
        engine_.log().write("vibrator: " + std::to_string(ms) + " ms");
        page_host::vibrate(ms);  // the phone's own, when an app hosts the page
    };
    engine_.add_system(*this);
}

// Clears the whole Services struct, not just the fields set here, so the engine keeps no pointer
// or callback into a destroyed object.
DesktopServices::~DesktopServices() {
    engine_.remove_system(*this);
    engine_.services() = Services{};
}

void DesktopServices::end_frame() {
    const double dt = engine_.clock().real_delta_time();
    // The guard advances before it learns of this frame's closings, so a quiet time that starts
    // below does not lose this frame's time.
    guard_.advance(dt);
    ads_.advance(dt);
    play_games_.advance(dt);
    java_.advance(dt);
    guard_.set_open(full_screen_open());  // a countdown that ended starts the quiet time
    // Every leaderboard opening has the same key on the same screen, so without this reset the
    // next one would take over the old button place.
    if (!full_screen_open()) placed_close_.reset();
}

bool DesktopServices::full_screen_open() const {
    return ads_.takes_input() || play_games_.takes_input();
}

std::optional<DesktopServices::ViewKey> DesktopServices::top_view() const {
    const AdRect screen = ad_rect(ScreenLayout::current().safe);  // a turned phone places anew
    const std::vector<AdOverlay> open = ads_.overlays();  // drawn over the leaderboard
    // The last overlay is the one paint() draws last, hence the one the player sees and the close
    // button belongs to.
    if (!open.empty()) {
        return ViewKey{static_cast<int>(open.back().network), open.back().opened, screen};
    }
    if (play_games_.takes_input()) return ViewKey{-1, 0, screen};
    return std::nullopt;
}

// Both paint() and pointer() come here, and whichever asks first fixes the place for that view. A
// new view or a changed safe area changes the key and places the button again. With no view open,
// a place is worked out but not remembered.
AdRect DesktopServices::close_button() const {
    const std::optional<ViewKey> view = top_view();
    if (view && placed_close_ && placed_close_->view == *view) return placed_close_->rect;
    std::vector<AdRect> keep_clear;
    if (game_buttons) {
        for (const UiBox& b : game_buttons()) keep_clear.push_back(covering(b));
    }
    const AdRect rect = overlay_close_button(ad_rect(ScreenLayout::current().safe), keep_clear);
    // Placed once per view: the game loading beneath must not move it under the thumb.
    if (view) placed_close_ = PlacedClose{*view, rect};
    return rect;
}

// The guard hears of every press, even when an open view takes it and the answer is ignored, so it
// can follow a press that outlasts the view. With no view open, its answer decides whether the
// game gets the event. Closing happens on release, not on the press.
bool DesktopServices::pointer(PointerKind kind, glm::vec2 p) {
    guard_.set_open(full_screen_open());
    if (!full_screen_open()) return guard_.drop(phase_of(kind));
    guard_.drop(phase_of(kind));  // the press belongs to the view
    // Rounds down before the cast to int, which would turn -0.3 into 0 and count a point just
    // outside as inside.
    const glm::vec2 at = glm::floor(p);
    if (kind == PointerKind::Up && close_button().contains(int(at.x), int(at.y))) {
        // Ads are drawn over the leaderboard, so with both open the tap closes the ad and leaves
        // the leaderboard.
        if (ads_.takes_input()) {
            ads_.close_overlay();
        } else {
            play_games_.close_screen();
        }
        // Tells the guard at once, so that events later in this same frame already meet the quiet
        // time.
        guard_.set_open(full_screen_open());
    }
    return true;
}

bool DesktopServices::back() {
    guard_.set_open(full_screen_open());
    // Quiet covers an open view as well as the moment after its closing. In that moment neither
    // branch below applies, yet the press is still used up.
    if (!guard_.quiet()) return false;
    if (ads_.takes_input()) {
        ads_.close_overlay();  // refused while the close button is not up yet
    } else if (play_games_.takes_input()) {
        play_games_.close_screen();
    }
    guard_.set_open(full_screen_open());
    return true;
}

// Paints from back to front: banners, leaderboard, full-screen ads, toast. The order must agree
// with top_view(), which puts ads above the leaderboard.
void DesktopServices::paint(UiPainter& painter) const {
    const ScreenLayout& layout = ScreenLayout::current();
    const UiBox screen = layout.screen;
    // Left edge of a box 1280 wide centred on the screen: with x -160 and width 1600 it is -160 +
    // 800 - 640 = 0.
    const float mid = screen.x + screen.w * 0.5f - 640.0f;  // centred text boxes move with it
    // When banner_rect gives no place, the banner's own rect is used.
    for (const AdBanner& b : ads_.simulated_admob().banners()) {
        // On the screen's real edges, the way the bridge places them on a phone.
        const UiBox r = box(banner_rect(b.position, b.width, b.height, b.vertical_margin,
                                        ad_rect(layout.safe))
                                .value_or(b.rect));
        painter.fill(r, glm::vec4(0.98f, 0.98f, 0.94f, 0.96f), 4.0f);
        painter.fill(UiBox{r.x, r.y, 34, 20}, glm::vec4(0.95f, 0.75f, 0.1f, 1), 3.0f);
        painter.text(UiBox{r.x, r.y, 34, 20}, "Ad", 14, glm::vec4(0, 0, 0, 1),
                     TextAlignment::Centre, true);
        // The name shrinks with low banners: a height of 50 gives size 22.5, while 90 would give
        // 40.5 and is held at 28.
        painter.text(r, b.name, std::min(28.0f, r.h * 0.45f), glm::vec4(0.15f, 0.15f, 0.2f, 1),
                     TextAlignment::Centre, true);
    }
    if (const std::optional<PlayGamesScreen> leaderboard = play_games_.screen()) {
        painter.fill(screen, glm::vec4(0.05f, 0.12f, 0.09f, 0.96f), 0);
        float y = layout.safe.y + 40;
        painter.text(UiBox{mid, y, 1280, 60}, leaderboard->title, 44, kWhite,
                     TextAlignment::Centre, true);
        y += 90;
        if (leaderboard->rows.empty()) {
            painter.text(UiBox{mid, y, 1280, 40}, "Nothing here yet", 28, kWhite,
                         TextAlignment::Centre, false);
        }
        for (const auto& row : leaderboard->rows) {
            // Label and value together span mid + 340 to mid + 940, which is centred in the 1280
            // wide box.
            painter.text(UiBox{mid + 340, y, 400, 40}, row.label, 28, kWhite, TextAlignment::Left,
                         false);
            painter.text(UiBox{mid + 740, y, 200, 40}, row.value, 28, kWhite,
                         TextAlignment::Right, true);
            y += 48;
        }
        const AdRect c = close_button();
        painter.fill(box(c), glm::vec4(0.9f, 0.9f, 0.9f, 1), 32);
        painter.text(box(c), "X", 32, glm::vec4(0, 0, 0, 1), TextAlignment::Centre, true);
    }
    const float top = screen.y + (screen.h - 720.0f) * 0.5f;  // the ad's words stay centred
    for (const AdOverlay& o : ads_.overlays()) {
        painter.fill(screen, glm::vec4(0.08f, 0.08f, 0.1f, 0.97f), 0);
        const bool rewarded = o.format == AdFormat::rewarded;
        painter.text(
            UiBox{mid, top + 250, 1280, 80},
            std::string(network_name(o.network)) + (rewarded ? " rewarded video" : " interstitial"),
            56, kWhite, TextAlignment::Centre, true);
        painter.text(UiBox{mid, top + 340, 1280, 40}, "A simulated full-screen ad", 28,
                     glm::vec4(0.7f, 0.7f, 0.75f, 1), TextAlignment::Centre, false);
        char left[32];
        // Rounds up, so 4.2 seconds left reads 5 and the 0 appears only when the time has run out.
        std::snprintf(left, sizeof left, "%d", static_cast<int>(std::ceil(o.seconds_left)));
        painter.text(UiBox{mid, top + 420, 1280, 60}, left, 48,
                     glm::vec4(0.98f, 0.66f, 0.13f, 1), TextAlignment::Centre, true);
        // Until then no button is drawn; a tap on its place is still taken by pointer(), but the
        // ad refuses to close.
        if (o.closable) {
            const AdRect c = close_button();
            painter.fill(box(c), glm::vec4(0.9f, 0.9f, 0.9f, 1), 32);
            painter.text(box(c), "X", 32, glm::vec4(0, 0, 0, 1), TextAlignment::Centre, true);
        }
    }
    if (auto toast = java_.toast()) {
        const UiBox t{mid + 440, layout.safe.y + layout.safe.h - 120, 400, 56};
        painter.fill(t, glm::vec4(0.1f, 0.1f, 0.12f, 0.9f), 28);
        painter.text(t, toast->text, 26, kWhite, TextAlignment::Centre, false);
    }
}

void DesktopServices::register_console(Console& console) {
    // The ad commands answer whole lines of their own; keep their fields, drop their "ok".
    auto forward = [](nlohmann::json reply) {
        // A reply without an "ok" field counts as failed, and one without a reason gets "failed".
        if (!reply.value("ok", false)) throw CommandError(reply.value("error", "failed"));
        reply.erase("ok");
        return reply;
    };
    // The commands capture this, so they must not be run after this object is gone; forward is a
    // local and is copied into each.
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
