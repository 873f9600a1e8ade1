#pragma once

#include <cstdint>

namespace qv {

// A level run's time as the player is timed: it starts with the first pedal or steering input
// (the player's or the autopilot's), so loading, the start ad and a look round before driving
// do not count, and then runs with game time (which stands still while paused) except while a
// full-screen ad covers the game or the clock is held.
class LevelClock {
public:
    // Held, it does not run: a replay holds it (the recorded run's time is the one that counts).
    bool held = false;

    // One frame: `game_ticks` of game time went by (GameClock ticks; 0 while paused); `driving`:
    // the car was given some pedal or steering in it; `covered`: a full-screen ad is on screen.
    void advance(std::int64_t game_ticks, bool driving, bool covered);
    void reset();

    bool started() const { return started_; }
    double seconds() const;

private:
    bool started_ = false;
    std::int64_t ticks_ = 0;
};

}  // namespace qv
