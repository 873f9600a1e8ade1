/*
 * Runs one level from scene set-up to its outcome. start() clears the static request flags, picks
 * car and level from the save or from a pending replay, and places the car; update() then times
 * the frame and answers the requests raised since. A win or a loss swaps the panels, quiets the
 * sensors and may show an ad, while pay, progress and best times are written only for a win
 * outside a replay. The button methods pause the game or load another scene, and leaving sets a
 * flag that keeps the outcome banner from coming back.
 */
#include "level/Gamemanager.h"

#include "level/BumperSensors.h"
#include "level/RunRecord.h"
#include "level/RunTapeDeck.h"
#include "menus/LevelSelection.h"
#include "platform/ads/AdMobBridge.h"
#include "platform/ads/VidoraNetwork.h"
#include "platform/app/Engine.h"
#include "platform/app/Haptics.h"
#include "platform/audio/AudioSource.h"
#include "platform/car/CarController.h"
#include "platform/car/VehicleCamera.h"
#include "platform/car/VehicleInputSettings.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"
#include "services/Plugins_Initilization.h"
#include "state/SaveKeys.h"

namespace qv {

namespace {

constexpr const char* kOutcomeBanner = "bannerLevelComplete";
constexpr float kLevel1CameraHeight = 2.8f;
constexpr float kLevel1CameraDistance = 2.8f;
constexpr float kCloserCameraDistance = 1.59f;
constexpr float kCloserCameraHeight = 2.08f;
constexpr int kHitVibrationMs = 150;  // the buzz a hit gives, through the phone or a gamepad
constexpr float kNearLevelsFarClip = 1000.0f;  // metres, levels 1-10

std::string hit_text(std::int32_t hits) {
    return std::to_string(hits) + " / 3";
}

}  // namespace

// The step back after 15 is intended by the formula: level 15 pays 1500, level 16 pays 600 and
// level 25 pays 1500 again. It does no range check, so callers test the level first.
std::int32_t Gamemanager::reward(int level) {
    return 100 * (level <= 15 ? level : level - 10);
}

namespace {

// The level fields in level order, so setup and scene set-up can go by number.
using LevelField = GameObject* Gamemanager::*;
// Entry level - 1 belongs to `level`, so the order is what ties a number to its field. The array
// length is fixed by kLevels: if that grows without a new entry here, the last member pointers are
// null and must not be applied.
constexpr LevelField kObjectives[Gamemanager::kLevels] = {
    &Gamemanager::Level1Objectives,  &Gamemanager::Level2Objectives,
    &Gamemanager::Level3Objectives,  &Gamemanager::Level4Objectives,
    &Gamemanager::Level5Objectives,  &Gamemanager::Level6Objectives,
    &Gamemanager::Level7Objectives,  &Gamemanager::Level8Objectives,
    &Gamemanager::Level9Objectives,  &Gamemanager::Level10Objectives,
    &Gamemanager::Level11Objectives, &Gamemanager::Level12Objectives,
    &Gamemanager::Level13Objectives, &Gamemanager::Level14Objectives,
    &Gamemanager::Level15Objectives, &Gamemanager::Level16Objectives,
    &Gamemanager::Level17Objectives, &Gamemanager::Level18Objectives,
    &Gamemanager::Level19Objectives, &Gamemanager::Level20Objectives,
    &Gamemanager::Level21Objectives, &Gamemanager::Level22Objectives,
    &Gamemanager::Level23Objectives, &Gamemanager::Level24Objectives,
    &Gamemanager::Level25Objectives};
constexpr LevelField kStartingPoints[Gamemanager::kLevels] = {
    &Gamemanager::Level1StartingPoint,  &Gamemanager::Level2StartingPoint,
    &Gamemanager::Level3StartingPoint,  &Gamemanager::Level4StartingPoint,
    &Gamemanager::Level5StartingPoint,  &Gamemanager::Level6StartingPoint,
    &Gamemanager::Level7StartingPoint,  &Gamemanager::Level8StartingPoint,
    &Gamemanager::Level9StartingPoint,  &Gamemanager::Level10StartingPoint,
    &Gamemanager::Level11StartingPoint, &Gamemanager::Level1S2tartingPoint,
    &Gamemanager::Level13StartingPoint, &Gamemanager::Level14StartingPoint,
    &Gamemanager::Level15StartingPoint, &Gamemanager::Level16StartingPoint,
    &Gamemanager::Level17StartingPoint, &Gamemanager::Level18StartingPoint,
    &Gamemanager::Level19StartingPoint, &Gamemanager::Level20StartingPoint,
    &Gamemanager::Level21StartingPoint, &Gamemanager::Level22StartingPoint,
    &Gamemanager::Level23StartingPoint, &Gamemanager::Level24StartingPoint,
    &Gamemanager::Level25StartingPoint};

}  // namespace

// Gives the address of the field rather than its value, so scene set-up can assign it by level
// number.
GameObject** Gamemanager::objectives_field(int level) {
    return level >= 1 && level <= kLevels ? &(this->*kObjectives[level - 1]) : nullptr;
}

GameObject** Gamemanager::starting_point_field(int level) {
    return level >= 1 && level <= kLevels ? &(this->*kStartingPoints[level - 1]) : nullptr;
}

GameObject* Gamemanager::objectives(int level) const {
    return level >= 1 && level <= kLevels ? this->*kObjectives[level - 1] : nullptr;
}

// Null can mean a level outside the range or a field that was not set; start() tests the pointer
// before it moves the car.
GameObject* Gamemanager::starting_point(int level) const {
    return level >= 1 && level <= kLevels ? this->*kStartingPoints[level - 1] : nullptr;
}

// Ties names to methods so they can be called by name. "Delay" goes to StartDelay because Delay()
// itself only returns a Sequence, which has to be handed to start_sequence to run.
Gamemanager::Gamemanager() {
    bind("levelcomplete", &Gamemanager::levelcomplete);
    bind("Pause", &Gamemanager::Pause);
    bind("Resume", &Gamemanager::Resume);
    bind("Home", &Gamemanager::Home);
    bind("Restart", &Gamemanager::Restart);
    bind("NextLevel", &Gamemanager::NextLevel);
    bind("SteeringControl", &Gamemanager::SteeringControl);
    bind("Delay", &Gamemanager::StartDelay);
}

void Gamemanager::start() {
    leaving_ = false;
    run_clock.reset();
    hits_before_ = 0;
    carcamerchangerequest = 0;
    once = false;
    adonce = false;
    nextStatus = false;
    hitTextChange = false;
    clock().set_time_scale(1.0f);  // a level left while paused starts unpaused
    // These are static and outlive the scene. A request left at 1 by the last run would otherwise
    // end this one on its first update.
    LevelComplete = 0;
    Levelfail = 0;
    counter = 0;
    if (hitText) hitText->text = hit_text(0);

    VehicleCamera* chase = ChaseCamera ? ChaseCamera->get<VehicleCamera>() : nullptr;
    // A replay brings its own level and car; the saved ones stay as they are.
    const RunTape* replay = RunTapeDeck::pending ? &*RunTapeDeck::pending : nullptr;
    // Held for the whole run: pay, the done mark, the best time, the outcome banner and the
    // end-of-level ad all check it.
    replaying_ = replay != nullptr;
    const std::int32_t v = replay ? replay->car : store().get_int(keys::Car);
    // The index is checked against both the fixed range and the real list. A value that fails, or
    // an empty entry, activates no car here and leaves `i` and the camera target as they were.
    if (v >= 0 && v <= 6 && v < static_cast<std::int32_t>(Cars.size()) && Cars[v]) {
        Cars[v]->set_active(true);
        i = v;
        if (chase) chase->target = Cars[v];
    }

    getLevel = replay ? replay->level : store().get_int(keys::Level);
    const int level = getLevel;
    // Without a valid level the set-up ends here: the car stays where the scene has it and no
    // objectives are switched on.
    if (level < 1 || level > kLevels) return;
    if (level == 1 && chase) {
        chase->height = kLevel1CameraHeight;
        chase->distance = kLevel1CameraDistance;
    }
    GameObject* car = i < static_cast<std::int32_t>(Cars.size()) ? Cars[i] : nullptr;
    if (GameObject* start_at = starting_point(level); car && start_at) {
        car->transform().set_position(start_at->transform().position());
        car->transform().set_rotation(start_at->transform().rotation());
    }
    set_active(objectives(level), true);
    // Levels 1 to 10 hide the building and set their own far clip; from 11 on both stay as the
    // scene has them.
    if (level <= 10) {
        set_active(MultiStoryBuilding, false);
        if (chaseFollowCam) chaseFollowCam->far_clip = kNearLevelsFarClip;
    }
    // Last, because the camera's target, height and distance and the car's position must be final
    // before it snaps to them.
    if (chase) chase->snap();
}

void Gamemanager::advance_run_clock() {
    GameObject* car = i >= 0 && i < static_cast<std::int32_t>(Cars.size()) ? Cars[i] : nullptr;
    const CarController* cc = car ? car->get<CarController>() : nullptr;
    // One pedal, the steering or the handbrake is enough to count as driving. With no car it stays
    // false, but the clock is still advanced.
    bool driving = false;
    if (cc) {
        const DriveInput d = cc->current_input();
        driving = d.throttle != 0.0f || d.brake != 0.0f || d.steer != 0.0f || d.handbrake;
    }
    // The service may be an empty function, so it is tested before it is called; without one, the
    // frame counts as not covered.
    const auto& covered = engine().services().full_screen_ad;
    run_clock.advance(clock().frame_ticks(), driving, covered && covered());
}

void Gamemanager::update() {
    // Before the outcome: the frame that wins is timed too.
    advance_run_clock();
    // The flag holds one request however many hits raised it: two hits in one frame give one sound
    // and one buzz, and the text shows the final count.
    if (hitTextChange) {
        if (hitText) hitText->text = hit_text(counter);
        if (HitSOund) HitSOund->play();
        if (Haptics* h = engine().services().haptics) h->vibrate(kHitVibrationMs);
        hitTextChange = false;
    }
    // The request is cleared even when there is no chase camera, so it does not linger.
    if (carcamerchangerequest == 1) {
        if (VehicleCamera* chase = ChaseCamera ? ChaseCamera->get<VehicleCamera>() : nullptr) {
            chase->distance = kCloserCameraDistance;
            chase->height = kCloserCameraHeight;
        }
        carcamerchangerequest = 0;
    }
    // Each handler lowers its own request before it returns, so one request is handled once.
    // Levelfail alone is not enough for a loss, since the count must have reached three as well.
    if (LevelComplete == 1) {
        handle_success();
    } else if (counter >= 3 && Levelfail == 1) {
        handle_failure();
    }
}

void Gamemanager::show_outcome_banner() {
    if (leaving_ || replaying_) return;
    if (AdMobBridge* admob = engine().services().admob) {
        const BannerSize b = AdMobBridge::kStandardBanner;
        admob->show_banner(kOutcomeBanner, b.width, b.height, AdMobBridge::kBottomCentre, 0);
    }
}

// Only the sound is switched off. The sensors go on measuring and feeding their readout, and their
// next update stops a steady tone that is playing.
void Gamemanager::quiet_sensors() {
    GameObject* car = i >= 0 && i < static_cast<std::int32_t>(Cars.size()) ? Cars[i] : nullptr;
    if (BumperSensors* b = car ? car->get<BumperSensors>() : nullptr) b->sounding = false;
}

void Gamemanager::handle_success() {
    if (getLevel >= 1 && getLevel <= kLevels) {
        userscore = reward(getLevel);
        if (scoretxt) scoretxt->text = "$ " + std::to_string(userscore);
    }
    set_active(CarControllPanel, false);
    set_active(LevelCompletePanel, true);
    quiet_sensors();
    // `once` guards the money: a second win request in the same run shows the panel again but adds
    // no cash and records no result. The record is written here, while getLevel is still the level
    // that was played.
    if (!once && !replaying_) {
        const std::int32_t cash = store().get_int(keys::Score) + userscore;
        store().set_int(keys::Score, cash);
        log().write(std::to_string(cash));
        show_run_record();
    }
    once = true;
    // Skipped in a replay, as it would reload getLevel from the save in place of the tape's level,
    // and mark a level as done that was only watched.
    if (!replaying_) levelcomplete();
    set_active(PauseBtn, false);
    set_active(stering, false);
    show_outcome_banner();
    // One attempt per run, shared with handle_failure(): `adonce` is set even when neither network
    // had an ad ready. Here AdMob is asked first and Vidora is the fallback; after a loss it is
    // the other way round. Each AdMob interstitial shown is followed by a request for the next.
    if (!adonce && !replaying_) {
        Services& s = engine().services();
        if (s.admob && s.admob->interstitial_ready()) {
            s.admob->show_interstitial();
            s.admob->request_interstitial();
        } else if (s.vidora && s.vidora->ready()) {
            s.vidora->show();
        }
        adonce = true;
    }
    LevelComplete = 0;
}

void Gamemanager::handle_failure() {
    set_active(CarControllPanel, false);
    set_active(levelfailpanel, true);
    quiet_sensors();
    set_active(PauseBtn, false);
    set_active(stering, false);
    // The count moves to hits_before_ before it is cleared, so run_hits() does not change. A win
    // with one more hit after a loss at three is rated on 3 + 1 = 4 hits, while the next loss
    // needs three new ones.
    hits_before_ += counter;
    counter = 0;  // the hit text keeps the last count shown
    show_outcome_banner();
    if (!adonce && !replaying_) {
        Services& s = engine().services();
        if (s.vidora && s.vidora->ready()) {
            s.vidora->show();
        } else if (s.admob && s.admob->interstitial_ready()) {
            s.admob->show_interstitial();
            s.admob->request_interstitial();
        }
        adonce = true;
    }
    Levelfail = 0;
}

void Gamemanager::show_run_record() {
    const int stars = run_record::stars(hits_before_ + counter);
    const double seconds = run_seconds();
    // Saves and compares in one call, and the result carries the earlier best beside the current
    // one. With no earlier time above 0 the panel shows just this run's time.
    const run_record::Best best = run_record::keep_best(store(), getLevel, stars, seconds);
    if (starsText) starsText->text = run_record::stars_text(stars);
    if (timeText) {
        timeText->text = "Time " + run_record::time_text(seconds);
        if (best.previous_seconds > 0) {
            timeText->text += best.seconds < best.previous_seconds
                                  ? "   New best"
                                  : "   Best " + run_record::time_text(best.seconds);
        }
    }
}

double Gamemanager::run_seconds() const {
    // A replay's clock counts as its run's did (from the same first input, in the same ticks),
    // so it ends on the run's time.
    return run_clock.seconds();
}

// Takes the level from the save, not from the run in progress. Writing the same 1 again changes
// nothing, so repeated calls do no harm, and the range check keeps keys for levels that don't
// exist out of the save.
void Gamemanager::levelcomplete() {
    getLevel = store().get_int(keys::Level);
    if (getLevel >= 1 && getLevel <= kLevels) store().set_int(keys::level_done(getLevel), 1);
}

// Resume() has to undo the time scale and both panel changes, so a new step here needs its
// counterpart there.
void Gamemanager::Pause() {
    clock().set_time_scale(0.0f);
    set_active(ResumePanel, true);
    set_active(CarControllPanel, false);
    Plugins_Initilization::Show_Admob_Interstitial(engine());
}

void Gamemanager::Resume() {
    clock().set_time_scale(1.0f);
    set_active(ResumePanel, false);
    set_active(CarControllPanel, true);
}

// The flag goes up before the load is requested, so show_outcome_banner() does nothing for as long
// as this scene still updates. start() lowers it again.
void Gamemanager::leave(const char* scene) {
    leaving_ = true;
    scenes().load(scene);
}

void Gamemanager::leave_without_banner(const char* scene) {
    if (AdMobBridge* admob = engine().services().admob) admob->remove_banner(kOutcomeBanner);
    leave(scene);
}

void Gamemanager::Home() {
    Plugins_Initilization::Show_Admob_Interstitial(engine());
    if (AdMobBridge* admob = engine().services().admob) admob->remove_banner(kOutcomeBanner);
    leave("MainMenu");
}

void Gamemanager::Restart() {
    if (AdMobBridge* admob = engine().services().admob) admob->remove_banner(kOutcomeBanner);
    // Static, so it survives the change of scene and can be read after the load.
    LevelSelection::restart = 1;
    leave("LevelSelection");
}

void Gamemanager::NextLevel() {
    Plugins_Initilization::Show_Admob_Interstitial(engine());
    if (AdMobBridge* admob = engine().services().admob) admob->remove_banner(kOutcomeBanner);
    nextStatus = true;
    leave("LevelSelection");
}

// Each press moves one place round the cycle: tilt on, then wheel on, then both off. Each case
// writes both flags, so tilt and wheel are not left on together. A position outside 0..2 changes
// nothing.
void Gamemanager::SteeringControl() {
    switch (steering) {
        case 0:
            VehicleInputSettings::tilt = true;
            VehicleInputSettings::wheel = false;
            steering = 1;
            break;
        case 1:
            VehicleInputSettings::wheel = true;
            VehicleInputSettings::tilt = false;
            steering = 2;
            break;
        case 2:
            VehicleInputSettings::wheel = false;
            VehicleInputSettings::tilt = false;
            steering = 0;
            break;
        default:
            break;
    }
}

// Runs as a sequence, so the ten-second wait suspends only this method and not the frame. The
// chase camera comes on after Arbi is switched off.
Sequence Gamemanager::Delay() {
    log().write("walking");
    co_await wait(10.0);
    set_active(Arbi, false);
    set_active(ChaseCamera, true);
}

}  // namespace qv
