/*
 * Records the run being driven, keeps it when the level ends, and plays a kept run back while
 * checking that it goes the same way. start() plays the tape found in `pending`, or else records a
 * new one. While recording, pass() stores the input of each step and late_update() stores each
 * frame; while playing, next_frame() hands out the recorded frames and pass() their inputs. Both
 * ways finish in Mode::Ended, from where Replay() puts the tape into `pending` and goes back to
 * the scene. whole_ says that tape_ holds a complete run that may be replayed or shared.
 */
#include "level/RunTapeDeck.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include <nlohmann/json.hpp>

#include "level/Gamemanager.h"
#include "level/ReplayFiles.h"
#include "level/RunRecord.h"
#include "platform/ads/AdMobBridge.h"
#include "platform/app/BuildId.h"
#include "platform/app/Engine.h"
#include "platform/car/CarController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"

namespace qv {

namespace {

// Compares the stored bits, without any tolerance: 0.0 and -0.0 differ here, and a NaN equals the
// same NaN.
bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const char* outcome_name(RunTape::Outcome o) {
    return o == RunTape::Outcome::Won ? "won" : "failed";
}

}  // namespace

RunTapeDeck::RunTapeDeck() {
    bind("Replay", &RunTapeDeck::Replay);
    bind("ShareRun", &RunTapeDeck::ShareRun);
    bind("ToggleSpeed", &RunTapeDeck::ToggleSpeed);
    bind("LeaveReplay", &RunTapeDeck::LeaveReplay);
}

void RunTapeDeck::start() {
    set_active(controls, false);
    show_replay_buttons(false);
    const int level = Gamemanager::getLevel;
    GameObject* car_object = manager && manager->i < static_cast<int>(manager->Cars.size())
                                 ? manager->Cars[manager->i]
                                 : nullptr;
    car_ = car_object ? car_object->get<CarController>() : nullptr;
    const bool replay = pending.has_value();
    if (replay) {
        tape_ = std::move(*pending);
        // Emptied at once, so that the next start without a Replay() records again.
        pending.reset();
    }
    // Taken even when nothing is to be replayed, so an old text cannot turn up in a later replay.
    time_line_ = std::exchange(pending_time_line, {});
    // A car is found through the manager, so past this test both are there; the recording and
    // playing methods use them without asking again. On a return here the car gets no tap and
    // drives without this deck.
    if (!car_ || level < 1 || level > Gamemanager::kLevels) {
        if (replay && report) {
            report(nlohmann::json{{"error", "the run's level cannot be played"}}.dump());
            engine().app().quit(1);
        }
        return;
    }
    car_->tap = this;
    if (replay) {
        start_playing();
    } else {
        start_recording();
    }
}

void RunTapeDeck::on_destroy() {
    // Clears the tap and the pacer just where they are still this deck, so one that has taken over
    // in the meantime is left in place.
    if (car_ && car_->tap == this) car_->tap = nullptr;
    if (engine().pacer() == this) {
        engine().set_pacer(nullptr);
        engine().frames_per_draw = 1;
    }
}

void RunTapeDeck::start_recording() {
    mode_ = Mode::Recording;
    tape_ = RunTape{};
    tape_.build = std::string(build_id());
    tape_.level = Gamemanager::getLevel;
    tape_.car = manager->i;
    // Taken as the run begins, so the tape names the level file as it was at that moment.
    tape_.level_hash = replay_files::level_file_hash(tape_.level);
    steps_recorded_ = 0;
    spoilt_ = false;
}

DriveInput RunTapeDeck::pass(const DriveInput& live) {
    if (mode_ == Mode::Playing) {
        // Past the run's last step the car only brakes, should a frame run after it.
        if (input_ >= tape_.inputs.size()) return DriveInput{0.0f, 1.0f, 0.0f, false};
        // Each call uses up one recorded input, so the car has to ask once per step, just as it
        // did when the run was recorded.
        return RunTape::drive_input(tape_.inputs[input_++]);
    }
    // The run drives with the stepped input it keeps, so that its replay drives the same.
    const RunTape::Input q = RunTape::quantize(live);
    // The input is rounded in the other modes too, so driving feels the same whether or not it is
    // being kept.
    if (mode_ == Mode::Recording) tape_.inputs.push_back(q);
    return RunTape::drive_input(q);
}

std::optional<PacedFrame> RunTapeDeck::next_frame() {
    // Having no frame to give leaves the pace to the engine. frame_ moves on as a frame is handed
    // out, so during that frame it already counts it; check_playing() relies on this.
    if (mode_ != Mode::Playing || frame_ >= tape_.frames.size()) return std::nullopt;
    const RunTape::Frame& f = tape_.frames[frame_++];
    return PacedFrame{f.ticks, f.steps};
}

// Degrees from -180 to 180, with 0 looking along -z and 90 along -x. Recording and checking both
// use it, so their values can be compared bit for bit.
float RunTapeDeck::car_yaw() const {
    const glm::vec3 f = car_->object().transform().forward();
    return glm::degrees(std::atan2(-f.x, -f.z));
}

RunTape::Pose RunTapeDeck::car_pose() const {
    const glm::vec3 p = car_->object().transform().position();
    return RunTape::pose(p.x, p.y, p.z, car_yaw());
}

void RunTapeDeck::late_update() {
    if (mode_ == Mode::Recording) {
        record_frame();
    } else if (mode_ == Mode::Playing) {
        check_playing();
    }
}

void RunTapeDeck::record_frame() {
    const int steps = engine().steps_this_frame();
    tape_.frames.push_back({clock().frame_ticks(), steps});
    // Counts the steps the engine ran, while tape_.inputs counts those for which the car asked for
    // input. The two have to stay equal.
    steps_recorded_ += static_cast<std::size_t>(steps);
    // A step the car sat out (switched off), or a car put elsewhere by hand after its start:
    // its inputs alone no longer tell the run.
    if (steps_recorded_ == static_cast<std::size_t>(steps) && steps > 0) {
        placements_ = car_->placements();  // the level's start, taken at the first step
    }
    // With two steps in a frame and the car asking in just one, the inputs are one short, and a
    // replay would feed every later step the wrong input. Once set, spoilt_ stays set for the run.
    if (steps_recorded_ != tape_.inputs.size() ||
        (steps_recorded_ > 0 && car_->placements() != placements_)) {
        spoilt_ = true;
    }
    // The frame was added above, so the first pose is taken after frame 10. It comes before the
    // test for the end, so a run of exactly 30 frames keeps its third pose.
    if (tape_.frames.size() % RunTape::kPoseEvery == 0) tape_.poses.push_back(car_pose());
    if (manager->LevelCompletePanel && manager->LevelCompletePanel->active_self()) {
        end_recording(RunTape::Outcome::Won);
    } else if (manager->levelfailpanel && manager->levelfailpanel->active_self()) {
        end_recording(RunTape::Outcome::Failed);
    } else if (tape_.frames.size() >= kMaxTapeFrames) {
        // whole_ is not set on this way out, so the dropped run does not bring up the replay
        // buttons.
        mode_ = Mode::Idle;  // longer than any run is kept
        tape_ = RunTape{};
    }
}

void RunTapeDeck::end_recording(RunTape::Outcome outcome) {
    // Set first, so no later frame or input is added to the finished tape.
    mode_ = Mode::Ended;
    tape_.outcome = outcome;
    tape_.hits = manager->run_hits();
    tape_.seconds = manager->run_seconds();
    const glm::vec3 p = car_->object().transform().position();
    // The end is kept as exact floats, unlike the rounded poses, because end_playing() compares it
    // bit for bit.
    tape_.end_x = p.x;
    tape_.end_z = p.z;
    tape_.end_yaw = car_yaw();
    if (spoilt_) {
        log().write("this run is not kept for replay: the car was moved by hand");
        return;
    }
    // Must be set before the buttons are shown, as show_replay_buttons() tests it. The run can be
    // replayed from memory even if keeping the file fails below.
    whole_ = true;
    show_replay_buttons(true);
    if (engine().data_dir.empty()) return;
    std::string error;
    const auto t0 = std::chrono::steady_clock::now();
    if (!replay_files::keep(engine().data_dir, tape_, &error)) {
        log().write("the run could not be kept for replay: " + error);
        return;
    }
    if (engine().app().files_written) engine().app().files_written();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    char line[120];
    // The tape is encoded once more just to learn its size; that is outside the measured time.
    std::snprintf(line, sizeof line, "the run is kept for replay: %zu bytes in %.1f ms",
                  encode_tape(tape_).size(), ms);
    log().write(line);
}

void RunTapeDeck::start_playing() {
    mode_ = Mode::Playing;
    whole_ = true;
    frame_ = 0;
    input_ = 0;
    engine().set_pacer(this);
    engine().frames_per_draw = 1;
    set_active(manager->CarControllPanel, false);
    set_active(manager->PauseBtn, false);
    set_active(manager->stering, false);
    set_active(controls, true);
    if (speed) speed->label = "Speed 1x";
    if (notice) notice->object().set_active(false);
    // The panel it ends on says what the run did.
    if (manager->starsText) {
        manager->starsText->text = run_record::stars_text(run_record::stars(tape_.hits));
    }
    if (manager->timeText) {
        // Prefers the text that the panel showed when Replay() was called; without one it is built
        // from the tape, so 42.5 seconds reads "Time 0:42.5".
        manager->timeText->text =
            time_line_.empty() ? "Time " + run_record::time_text(tape_.seconds) : time_line_;
    }
    if (manager->scoretxt) {
        manager->scoretxt->text = "$ " + std::to_string(Gamemanager::reward(tape_.level));
    }
}

void RunTapeDeck::check_playing() {
    // A pose the run passed through and the replay does not: stop at once, never play on wrong.
    if (frame_ > 0 && frame_ % RunTape::kPoseEvery == 0) {
        const std::size_t k = frame_ / RunTape::kPoseEvery - 1;
        if (k < tape_.poses.size() && car_pose() != tape_.poses[k]) {
            end_playing("This replay left its run's way here; it was not played on.", false);
            return;
        }
    }
    // Comes after the pose check, so a replay that goes astray in its last frame is reported as
    // having left the way.
    if (frame_ >= tape_.frames.size()) end_playing(nullptr, false);
}

// `why` is the message for a replay that went astray, or null; `left` says that the player ended
// it, so that a mismatch is then no cause for a notice.
void RunTapeDeck::end_playing(const char* why, bool left) {
    mode_ = Mode::Ended;
    engine().set_pacer(nullptr);
    engine().frames_per_draw = 1;
    clock().set_time_scale(0.0f);  // the world holds still where the run ended
    set_active(controls, false);
    // Read before a panel is switched on below; otherwise the result would show the tape's outcome
    // and not what the replay itself reached.
    const bool won = manager->LevelCompletePanel && manager->LevelCompletePanel->active_self();
    const bool failed = manager->levelfailpanel && manager->levelfailpanel->active_self();
    const glm::vec3 p = car_->object().transform().position();
    const float yaw = car_yaw();
    const RunTape::Outcome outcome = won ? RunTape::Outcome::Won : RunTape::Outcome::Failed;
    // Outcome, hits and the exact end must all agree. The run's time goes into the report but is
    // not compared here.
    const bool matches = !why && (won || failed) && outcome == tape_.outcome &&
                         manager->run_hits() == tape_.hits && same_bits(p.x, tape_.end_x) &&
                         same_bits(p.z, tape_.end_z) && same_bits(yaw, tape_.end_yaw);
    if (!matches && !why && !left) why = "This replay did not end where its run did.";
    if (why) {
        log().write(why);
        if (notice) {
            notice->text = why;
            notice->object().set_active(true);
        }
    }
    // Left early, or astray: the panel the run ended on, over the world as it stands.
    if (!won && !failed) {
        set_active(tape_.outcome == RunTape::Outcome::Won ? manager->LevelCompletePanel
                                                          : manager->levelfailpanel,
                   true);
    }
    show_replay_buttons(true);
    if (report) {
        nlohmann::json line{{"outcome", won ? "won" : failed ? "failed" : "unfinished"},
                            {"hits", manager->run_hits()},
                            {"time", manager->run_seconds()},
                            {"x", p.x},
                            {"z", p.z},
                            {"yaw", yaw},
                            {"matches", matches},
                            {"recorded",
                             {{"outcome", outcome_name(tape_.outcome)},
                              {"hits", tape_.hits},
                              {"time", tape_.seconds},
                              {"x", tape_.end_x},
                              {"z", tape_.end_z},
                              {"yaw", tape_.end_yaw}}}};
        if (why && !matches) line["error"] = why;
        report(line.dump());
        // The exit code carries the result: 0 for a match, 1 for anything else, a replay left
        // early included unless it already matched.
        engine().app().quit(matches ? 0 : 1);
    }
}

void RunTapeDeck::show_replay_buttons(bool on) {
    // Sharing also needs the app to offer share_in_link; where it does not, just the replay
    // buttons appear.
    const bool share = on && engine().app().share_in_link != nullptr;
    for (GameObject* b : replay_buttons) set_active(b, on && whole_);
    for (GameObject* b : share_buttons) set_active(b, share && whole_);
}

void RunTapeDeck::Replay() {
    // Ignored while a run is being recorded or played, when tape_ is still growing or in use.
    if (!whole_ || mode_ == Mode::Playing || mode_ == Mode::Recording) return;
    // A copy, so this deck's own tape stays whole until the scene goes.
    pending = tape_;
    pending_time_line = manager && manager->timeText ? manager->timeText->text : std::string();
    // As Restart does: the outcome's banner goes with the panel, and stays gone while the
    // parked car still raises its win on the board until the scene goes.
    if (manager) {
        manager->leave_without_banner("NewMainScene");
        return;
    }
    if (AdMobBridge* admob = engine().services().admob) admob->remove_banner("bannerLevelComplete");
    scenes().load("NewMainScene");
}

void RunTapeDeck::ShareRun() {
    if (!whole_ || !engine().app().share_in_link) return;
    if (engine().app().share_in_link(tape_to_link_text(tape_))) {
        log().write("the run is in the page's address");
    }
}

void RunTapeDeck::ToggleSpeed() {
    if (mode_ != Mode::Playing) return;
    // Changes just frames_per_draw. The ticks and steps that next_frame() hands out stay as
    // recorded, so the replay can still match its run bit for bit.
    engine().frames_per_draw = engine().frames_per_draw == 1 ? 2 : 1;
    if (speed) speed->label = engine().frames_per_draw == 1 ? "Speed 1x" : "Speed 2x";
}

void RunTapeDeck::LeaveReplay() {
    if (mode_ == Mode::Playing) end_playing(nullptr, true);
}

}  // namespace qv
