#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "level/RunTape.h"
#include "platform/app/FramePacer.h"
#include "platform/scene/Component.h"
#include "platform/vehicle/DriveTap.h"

namespace qv {

class CarController;
class Gamemanager;
class GameObject;
class Button;
class Text;

// The level run's tape. In a run it records the car's input at every fixed step, and the frames
// they ran in, up to the level's outcome; then it keeps the run in the data folder (the level's
// last and, when it is better, its best). In a replay it hands the car the recorded input and
// the engine the recorded frames instead, until the run's last frame, where the world holds
// still and the panel the run ended on shows.
class RunTapeDeck : public Component, public DriveTap, public FramePacer {
public:
    // The run the next start of the driving scene plays (class-wide: it crosses the scene load).
    static inline std::optional<RunTape> pending;
    // The time line of the panel the run ended on ("Time 0:12.4   New best"), for a replay
    // started from that panel: the best it set is the run's, and a replay keeps no best of its
    // own to say it again. Empty for a run from a file or a link (read at the next start).
    static inline std::string pending_time_line;
    // When set, a replay's outcome goes here as one JSON line, and the game quits after it
    // (quorvale --replay FILE --headless).
    static inline std::function<void(const std::string&)> report;

    Gamemanager* manager = nullptr;
    GameObject* controls = nullptr;    // the replay's bar: speed, leave
    Button* speed = nullptr;           // labelled "Speed 1x" / "Speed 2x"
    Text* notice = nullptr;            // says why a replay stopped before its end
    GameObject* replay_buttons[2] = {};  // "Replay" on the level-complete and level-failed panels
    GameObject* share_buttons[2] = {};   // "Share run" beside them, in a browser only

    RunTapeDeck();
    void start() override;
    void late_update() override;
    void on_destroy() override;

    DriveInput pass(const DriveInput& live) override;
    std::optional<PacedFrame> next_frame() override;

    bool recording() const { return mode_ == Mode::Recording; }
    bool playing() const { return mode_ == Mode::Playing; }
    // The run recorded here (complete once it has ended) or being played.
    const RunTape& tape() const { return tape_; }
    // Whether there is a whole run to play again or share.
    bool has_run() const { return whole_; }

    void Replay();      // plays the run again from its start
    void ShareRun();    // a browser: puts the run in the page's address
    void ToggleSpeed();  // 1x <-> 2x
    void LeaveReplay();  // the panel the run ended on, at once

private:
    enum class Mode { Idle, Recording, Playing, Ended };
    void start_recording();
    void start_playing();
    void record_frame();
    void end_recording(RunTape::Outcome outcome);
    void check_playing();
    void end_playing(const char* why, bool left);
    void show_replay_buttons(bool on);
    RunTape::Pose car_pose() const;
    float car_yaw() const;

    Mode mode_ = Mode::Idle;
    CarController* car_ = nullptr;
    RunTape tape_;                   // being recorded, or being played
    std::string time_line_;          // the run's own panel line, shown again after its replay
    bool whole_ = false;             // tape_ holds a whole run
    std::size_t frame_ = 0;          // frames played
    std::size_t input_ = 0;          // inputs handed over
    std::size_t steps_recorded_ = 0;  // steps the frames recorded so far say ran
    std::uint32_t placements_ = 0;   // the car's placements after the run's first step
    bool spoilt_ = false;            // the car was moved by hand: the inputs do not tell the run
};

}  // namespace qv
