#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "platform/ads/AdKind.h"
#include "platform/ads/FullScreenAdPlayer.h"
#include "platform/ads/SimulatedAdMob.h"
#include "platform/ads/SimulatedAdSettings.h"
#include "platform/ads/SimulatedHeyzap.h"
#include "platform/ads/SimulatedVidora.h"
#include "platform/ads/VideoResult.h"

namespace qv {

// The three simulated networks of the desktop build, owned together so that the engine advances,
// draws and routes input to them in one place, and the console can steer them.
class AdSimulation {
public:
    // Throws std::invalid_argument listing every bad field.
    explicit AdSimulation(const SimulatedAdSettings& settings);

    // The game sees only the interfaces.
    AdMobBridge& admob() { return admob_; }
    VidoraNetwork& vidora() { return vidora_; }
    Heyzap& heyzap() { return heyzap_; }

    SimulatedAdMob& simulated_admob() { return admob_; }
    SimulatedVidora& simulated_vidora() { return vidora_; }
    SimulatedHeyzap& simulated_heyzap() { return heyzap_; }
    const SimulatedAdMob& simulated_admob() const { return admob_; }
    const SimulatedVidora& simulated_vidora() const { return vidora_; }
    const SimulatedHeyzap& simulated_heyzap() const { return heyzap_; }

    // Once per frame, real (unscaled) frame seconds: ads keep loading and playing while the game
    // is paused.
    void advance(double real_seconds);

    // Open overlays, bottom to top (the last opened on top; same frame: AdMob, Vidora, Heyzap).
    std::vector<AdOverlay> overlays() const;
    bool takes_input() const;
    // Closes the top overlay as skipped; false when none is open or it is not closable yet.
    bool close_overlay();
    // Ends the topmost rewarded video on screen with `result`; false when none is on screen.
    bool end_video(VideoResult result);

    // true: always ready from now on; false: never ready.
    void force_ready(AdKind kind, bool ready);
    bool is_ready(AdKind kind) const;
    AdKindStats stats(AdKind kind) const;

    // Console commands; each answer is a whole reply line: {"ok":true,...} or
    // {"ok":false,"error":"..."}.
    // {"cmd":"ads"}: banners on screen, per-kind fill mode, readiness and counters, overlays.
    nlohmann::json ads_command() const;
    // {"cmd":"fill","ad":KIND,"ready":BOOL}
    nlohmann::json fill_command(const nlohmann::json& command);
    // {"cmd":"video","result":"finished"|"skipped"|"failed"}
    nlohmann::json video_command(const nlohmann::json& command);

private:
    SimulatedAdNetwork& network(AdKind kind);
    const SimulatedAdNetwork& network(AdKind kind) const;
    std::vector<const SimulatedAdNetwork*> by_overlay_order() const;

    SimulatedAdMob admob_;
    SimulatedVidora vidora_;
    SimulatedHeyzap heyzap_;
};

}  // namespace qv
