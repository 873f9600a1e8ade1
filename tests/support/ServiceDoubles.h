/*
 * Replaces the ad networks, Play Games and vibration with doubles that write their calls as text
 * into one CallLog. As the list is shared, a test can check the order of calls across different
 * services. Readiness queries answer from public fields set by the test and leave no line in the
 * list. RecordingServices owns the log and the doubles, and install hands the engine plain
 * pointers to them, so it has to stay alive while the engine uses them.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/ads/AdMobBridge.h"
#include "platform/ads/Heyzap.h"
#include "platform/ads/VidoraNetwork.h"
#include "platform/app/Engine.h"
#include "platform/app/Haptics.h"
#include "platform/social/PlayGames.h"

namespace qv::testing {

// Recording doubles of the outside services: every call goes to one shared list, in order,
// as "network.call(args)"; readiness is whatever the test sets.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string c) { calls.push_back(std::move(c)); }
    // Counts entries equal to the whole text, arguments included: "gpg.show_leaderboard" does not
    // count "gpg.show_leaderboard(lb2)". An unknown text gives 0.
    int count(const std::string& c) const {
        int n = 0;
        for (const auto& x : calls) n += x == c ? 1 : 0;
        return n;
    }
};

class RecordingAdMob : public AdMobBridge {
public:
    explicit RecordingAdMob(CallLog& log) : log_(log) {}
    // Showing an ad does not clear these flags; a test that wants the ad used up sets the flag
    // back itself.
    bool interstitial = false;
    bool rewarded = false;
    // Both ids are strings, so a caller that swaps them still compiles; the logged order, banner
    // first, is what reveals it.
    void initialise(const std::string& banner, const std::string& inter) override {
        log_.add("admob.initialise(" + banner + "," + inter + ")");
    }
    void show_banner(const std::string& name, int w, int h, int pos, int margin) override {
        // For example, name "b", size 320 by 50, position 1 and margin 0 give
        // "admob.show_banner(b,320x50,1,0)".
        log_.add("admob.show_banner(" + name + "," + std::to_string(w) + "x" + std::to_string(h) +
                 "," + std::to_string(pos) + "," + std::to_string(margin) + ")");
    }
    void remove_banner(const std::string& name) override {
        log_.add("admob.remove_banner(" + name + ")");
    }
    bool interstitial_ready() const override { return interstitial; }
    void show_interstitial() override { log_.add("admob.show_interstitial"); }
    void request_interstitial() override { log_.add("admob.request_interstitial"); }
    bool rewarded_ready() const override { return rewarded; }
    void show_rewarded() override { log_.add("admob.show_rewarded"); }
    void request_rewarded(const std::string& unit) override {
        log_.add("admob.request_rewarded(" + unit + ")");
    }

private:
    CallLog& log_;
};

class RecordingVidora : public VidoraNetwork {
public:
    explicit RecordingVidora(CallLog& log) : log_(log) {}
    bool default_ready = false;
    bool rewarded_ready = false;
    // Holds the completion of the latest show with a placement, so the test decides when and with
    // what result the ad ends. It is empty before the first such show, and a second show replaces
    // it.
    ShowCompletion last_completion;
    void initialise(const std::string& id, bool test) override {
        log_.add("vidora.initialise(" + id + "," + (test ? "test" : "live") + ")");
    }
    bool ready() const override { return default_ready; }
    bool ready(const std::string& placement) const override {
        // Only "rewardedVideo" follows its flag. Other placements are not ready even when
        // default_ready is set.
        return placement == "rewardedVideo" ? rewarded_ready : false;
    }
    void show() override { log_.add("vidora.show"); }
    void show(const std::string& placement, ShowCompletion done) override {
        log_.add("vidora.show(" + placement + ")");
        last_completion = std::move(done);
    }

private:
    CallLog& log_;
};

class RecordingHeyzap : public Heyzap {
public:
    explicit RecordingHeyzap(CallLog& log) : log_(log) {}
    bool available = false;
    void start(const std::string& id, int options) override {
        log_.add("heyzap.start(" + id + "," + std::to_string(options) + ")");
    }
    bool interstitial_available() const override { return available; }
    void show_interstitial() override { log_.add("heyzap.show_interstitial"); }
    void fetch_interstitial() override { log_.add("heyzap.fetch_interstitial"); }

private:
    CallLog& log_;
};

class RecordingPlayGames : public PlayGames {
public:
    explicit RecordingPlayGames(CallLog& log) : log_(log) {}
    bool signed_in = false;
    bool report_succeeds = true;
    void enable_debug_log() override { log_.add("gpg.debug_log"); }
    void activate() override { log_.add("gpg.activate"); }
    // The completion is dropped, so a sign-in started here never finishes by itself; the test
    // changes signed_in to play the signed-in state.
    void authenticate(Completion) override { log_.add("gpg.authenticate"); }
    bool is_authenticated() const override { return signed_in; }
    void report_score(std::int64_t score, const std::string& id, Completion done) override {
        log_.add("gpg.report_score(" + std::to_string(score) + "," + id + ")");
        // Runs the completion before returning, after the call has been logged, so its effects can
        // be checked straight away. An empty completion is skipped.
        if (done) done(report_succeeds);
    }
    void report_achievement(const std::string& id, double progress, Completion) override {
        // The cast keeps the line short: 100.0 is logged as "100" where to_string of the double
        // would give "100.000000". Fractions are cut off, so 99.9 is logged as "99".
        log_.add("gpg.report_achievement(" + id + "," + std::to_string(static_cast<int>(progress)) +
                 ")");
    }
    void show_leaderboard(const std::string& id) override {
        log_.add("gpg.show_leaderboard(" + id + ")");
    }
    void show_achievements() override { log_.add("gpg.show_achievements"); }
    void sign_out() override { log_.add("gpg.sign_out"); }

private:
    CallLog& log_;
};

// All four doubles, plugged into an engine.
class RecordingHaptics : public Haptics {
public:
    explicit RecordingHaptics(CallLog& log) : log_(log) {}
    void vibrate(int ms) override { log_.add("haptics.vibrate(" + std::to_string(ms) + ")"); }

private:
    CallLog& log_;
};

struct RecordingServices {
    // Must stay the first member: the doubles below are built with a reference to it, and members
    // are constructed in this order and destroyed in reverse, so the log outlives them all.
    CallLog log;
    RecordingAdMob admob{log};
    RecordingVidora vidora{log};
    RecordingHeyzap heyzap{log};
    RecordingPlayGames play_games{log};
    RecordingHaptics haptics{log};

    // Call this before loading a scene whose objects use the services while being created. The
    // java entry is left as it was, so a test that needs a bridge sets it separately.
    void install(Engine& engine) {
        Services& s = engine.services();
        s.admob = &admob;
        s.vidora = &vidora;
        s.heyzap = &heyzap;
        s.play_games = &play_games;
        s.haptics = &haptics;
    }
};

}  // namespace qv::testing
