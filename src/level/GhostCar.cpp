/*
 * Shows the best kept run of the level as a second car moving beside the player's. start() turns
 * the tape into two parallel lists, poses_ and the tick each is due (at_), and update() places the
 * car between the two poses around the present tick. It reads the level and replay flag that
 * Gamemanager::start() sets, so it must start after that. A null ghost_ means there is nothing to
 * show.
 */
#include "level/GhostCar.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "level/Gamemanager.h"
#include "level/ReplayFiles.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "settings/GhostChoice.h"

namespace qv {

void GhostCar::start() {
    for (GameObject* look : looks) set_active(look, false);
    ghost_ = nullptr;
    const int level = Gamemanager::getLevel;
    if (!manager || manager->replaying() || level < 1 || level > Gamemanager::kLevels) return;
    if (engine().data_dir.empty() || !GhostChoice::ghost_on(engine())) return;
    const TapeResult kept = replay_files::read(replay_files::best_run(engine().data_dir, level));
    // The read can yield something other than a tape; the pointer is then null and no ghost
    // appears.
    const RunTape* best = std::get_if<RunTape>(&kept);
    // Its poses mean something only on the level file it was driven on.
    if (!best || best->poses.empty() || best->level_hash != replay_files::level_file_hash(level)) {
        return;
    }
    GameObject* start_at = manager->starting_point(level);
    if (!start_at) return;
    const glm::vec3 p = start_at->transform().position();
    const glm::vec3 f = start_at->transform().forward();
    // The tape's poses start some frames in, so the starting point serves as the pose at tick 0.
    // Yaw is 0 facing -z and 90 degrees facing -x, matching the rotation put() builds.
    poses_ = {RunTape::pose(p.x, p.y, p.z, glm::degrees(std::atan2(-f.x, -f.z)))};
    at_ = {0};
    std::int64_t ticks = 0;
    for (std::size_t k = 0; k < best->frames.size(); ++k) {
        ticks += best->frames[k].ticks;
        // A pose falls due at the end of every kPoseEvery-th frame: were that 10, frame index 9
        // would bring stored pose 0 and index 19 pose 1. The second test stops at the last stored
        // pose if there are more frames.
        if ((k + 1) % RunTape::kPoseEvery == 0 && (k + 1) / RunTape::kPoseEvery <= best->poses.size()) {
            poses_.push_back(best->poses[(k + 1) / RunTape::kPoseEvery - 1]);
            at_.push_back(ticks);
        }
    }
    ghost_ = looks[std::clamp(best->car, 0, 6)];
    if (!ghost_) return;
    ghost_->set_active(true);
    start_ticks_ = clock().now_ticks();
    put(0);
}

void GhostCar::update() {
    if (!ghost_) return;
    // The player's run is over: the ghost has nothing more to show.
    const bool ended = (manager->LevelCompletePanel && manager->LevelCompletePanel->active_self()) ||
                       (manager->levelfailpanel && manager->levelfailpanel->active_self());
    if (ended) {
        ghost_->set_active(false);
        // Cleared as well as hidden, so the ghost stays away even if the panel closes again.
        ghost_ = nullptr;
        return;
    }
    put(static_cast<float>(clock().now_ticks() - start_ticks_));
}

void GhostCar::put(float t) {
    // The two poses either side of `t`, and how far between them.
    const auto next = std::upper_bound(at_.begin(), at_.end(), static_cast<std::int64_t>(t));
    // With at_ = {0, 50, 100}, t = 75 gives b = 2, a = 1 and u = 0.5. At t = 130 the index is held
    // at 2 and u at 1, so the ghost waits on its last pose.
    const std::size_t b = std::min<std::size_t>(next - at_.begin(), at_.size() - 1);
    const std::size_t a = b == 0 ? 0 : b - 1;
    const float span = static_cast<float>(at_[b] - at_[a]);
    // The span is 0 when there is only one pose, which is then used as it is.
    const float u = span > 0 ? std::clamp((t - at_[a]) / span, 0.0f, 1.0f) : 1.0f;
    const RunTape::Pose& p = poses_[a];
    const RunTape::Pose& q = poses_[b];
    const auto mix = [u](std::int32_t x, std::int32_t y) { return (x + (y - x) * u) * 0.01f; };
    // Takes the short way round: from 350 to 10 degrees the difference of -340 becomes +20, so the
    // car doesn't spin backwards.
    float turn = std::remainder((q.yaw_decideg - p.yaw_decideg) * 0.1f, 360.0f);
    const float yaw = p.yaw_decideg * 0.1f + turn * u;
    Transform& tr = ghost_->transform();
    tr.set_position({mix(p.x_cm, q.x_cm), mix(p.y_cm, q.y_cm), mix(p.z_cm, q.z_cm)});
    tr.set_rotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
}

}  // namespace qv
