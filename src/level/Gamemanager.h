#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelClock.h"
#include "platform/scene/Component.h"

namespace qv {

class AudioSource;
class Camera;
class GameObject;
class Text;

// The driving scene's level controller. At start it turns the scene into one level run (the
// stored "Level" with the stored "Car"); every frame it polls the request board that the level's
// triggers raise, in a fixed order: hit display, closer camera, success, failure. It also carries
// the in-level buttons.
class Gamemanager : public Component {
public:
    // The request board and the flags that cross into the next scene.
    static inline std::int32_t LevelComplete = 0;  // 1 = a win waits for the controller
    static inline std::int32_t Levelfail = 0;      // 1 = a hit was counted since the last failure
    static inline std::int32_t counter = 0;        // hits in this level run
    static inline bool hitTextChange = false;      // the hit text must be refreshed
    static inline std::int32_t carcamerchangerequest = 0;  // 1 = bring the chase camera closer
    static inline std::int32_t getLevel = 0;               // the level being played (from "Level")
    static inline bool nextStatus = false;                 // left the level with Next level

    static constexpr int kLevels = 25;

    // Level setup, all set in the scene. Level 12's starting point has its own spelling.
    GameObject* Level1Objectives = nullptr;
    GameObject* Level2Objectives = nullptr;
    GameObject* Level3Objectives = nullptr;
    GameObject* Level4Objectives = nullptr;
    GameObject* Level5Objectives = nullptr;
    GameObject* Level6Objectives = nullptr;
    GameObject* Level7Objectives = nullptr;
    GameObject* Level8Objectives = nullptr;
    GameObject* Level9Objectives = nullptr;
    GameObject* Level10Objectives = nullptr;
    GameObject* Level11Objectives = nullptr;
    GameObject* Level12Objectives = nullptr;
    GameObject* Level13Objectives = nullptr;
    GameObject* Level14Objectives = nullptr;
    GameObject* Level15Objectives = nullptr;
    GameObject* Level16Objectives = nullptr;
    GameObject* Level17Objectives = nullptr;
    GameObject* Level18Objectives = nullptr;
    GameObject* Level19Objectives = nullptr;
    GameObject* Level20Objectives = nullptr;
    GameObject* Level21Objectives = nullptr;
    GameObject* Level22Objectives = nullptr;
    GameObject* Level23Objectives = nullptr;
    GameObject* Level24Objectives = nullptr;
    GameObject* Level25Objectives = nullptr;
    GameObject* Level1StartingPoint = nullptr;
    GameObject* Level2StartingPoint = nullptr;
    GameObject* Level3StartingPoint = nullptr;
    GameObject* Level4StartingPoint = nullptr;
    GameObject* Level5StartingPoint = nullptr;
    GameObject* Level6StartingPoint = nullptr;
    GameObject* Level7StartingPoint = nullptr;
    GameObject* Level8StartingPoint = nullptr;
    GameObject* Level9StartingPoint = nullptr;
    GameObject* Level10StartingPoint = nullptr;
    GameObject* Level11StartingPoint = nullptr;
    GameObject* Level1S2tartingPoint = nullptr;
    GameObject* Level13StartingPoint = nullptr;
    GameObject* Level14StartingPoint = nullptr;
    GameObject* Level15StartingPoint = nullptr;
    GameObject* Level16StartingPoint = nullptr;
    GameObject* Level17StartingPoint = nullptr;
    GameObject* Level18StartingPoint = nullptr;
    GameObject* Level19StartingPoint = nullptr;
    GameObject* Level20StartingPoint = nullptr;
    GameObject* Level21StartingPoint = nullptr;
    GameObject* Level22StartingPoint = nullptr;
    GameObject* Level23StartingPoint = nullptr;
    GameObject* Level24StartingPoint = nullptr;
    GameObject* Level25StartingPoint = nullptr;

    std::vector<GameObject*> Cars;  // at least 7: entry v is the car of stored "Car" v
    GameObject* ChaseCamera = nullptr;
    Camera* chaseFollowCam = nullptr;
    GameObject* MultiStoryBuilding = nullptr;
    Text* hitText = nullptr;
    std::int32_t i = 0;   // index into Cars of the car in use
    bool once = false;    // the reward has been paid in this run
    bool adonce = false;  // the end-of-level interstitial has been asked for in this run

    // Outcome.
    AudioSource* HitSOund = nullptr;
    Text* scoretxt = nullptr;
    std::int32_t userscore = 200;  // cash reward of this run
    GameObject* CarControllPanel = nullptr;
    GameObject* LevelCompletePanel = nullptr;
    GameObject* levelfailpanel = nullptr;
    GameObject* PauseBtn = nullptr;
    GameObject* stering = nullptr;  // the steering-mode button
    Text* starsText = nullptr;      // the level-complete panel's stars ("★★☆")
    Text* timeText = nullptr;       // and the run's time, with the best kept

    // In-level buttons.
    GameObject* ResumePanel = nullptr;
    std::int32_t steering = 0;  // position in the steering-mode cycle, 0..2
    GameObject* Arbi = nullptr;

    // The run's time, shown on the level-complete panel; a replay sets `run_clock.held`.
    LevelClock run_clock;

    // The level's reward in cash: 100 x N for levels 1-15, 100 x (N - 10) for 16-25.
    static std::int32_t reward(int level);
    GameObject* objectives(int level) const;
    GameObject* starting_point(int level) const;
    // The field itself, for the scene set-up; null outside 1..25.
    GameObject** objectives_field(int level);
    GameObject** starting_point_field(int level);

    Gamemanager();
    void start() override;
    void update() override;

    // The run so far: hits counted (across a loss), and its time in seconds.
    int run_hits() const { return hits_before_ + counter; }
    double run_seconds() const;
    // This run plays a recorded one: it pays nothing, marks nothing and keeps no best.
    bool replaying() const { return replaying_; }

    void levelcomplete();
    void Pause();
    void Resume();
    void Home();
    void Restart();
    void NextLevel();
    void SteeringControl();
    // Loads `scene` at the end of this frame with the outcome banner gone, as the panel's
    // leaving buttons do (the Replay button's way out).
    void leave_without_banner(const char* scene);
    void StartDelay() { start_sequence(Delay()); }

private:
    Sequence Delay();
    void handle_success();
    void handle_failure();
    void show_outcome_banner();
    void show_run_record();
    void advance_run_clock();
    void quiet_sensors();  // the run is over: the car's sensors stop beeping
    void leave(const char* scene);

    // A leaving button was pressed: the scene goes at the end of this frame, and a success
    // request still on the board must not put the outcome banner back over the next scene.
    bool leaving_ = false;
    bool replaying_ = false;
    std::int32_t hits_before_ = 0;  // hits counted before the last loss reset `counter`
};

}  // namespace qv
