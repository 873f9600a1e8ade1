#pragma once

namespace qv {

// Which taps the game may have around the full-screen views (ads, the leaderboard screen).
// While one is open it takes every tap. For kQuietSeconds after the last one closed taps are
// dropped too, with the rest of their press: a thumb already on its way to the close button, or
// to where the ad's countdown ended it, must not land on the game behind.
class OverlayTapGuard {
public:
    static constexpr double kQuietSeconds = 0.5;  // real seconds after a close

    enum class Phase { down, move, up };

    // Whether a full-screen view is open now; call after anything may have opened or closed one.
    void set_open(bool open);
    // Real (unscaled) seconds of one frame: the quiet time runs while the game is paused too.
    void advance(double real_seconds);
    // True when this part of a press must not reach the game.
    bool drop(Phase phase);
    bool quiet() const { return open_ || quiet_left_ > 0.0; }

private:
    bool open_ = false;
    double quiet_left_ = 0.0;  // s
    bool dropping_press_ = false;
};

}  // namespace qv
