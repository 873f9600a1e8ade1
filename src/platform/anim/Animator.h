#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace qv {

class GameObject;

// One animated value of a clip: keyframes (time in seconds, value) applied through `apply`,
// linearly interpolated. The helpers below build tracks for an object's transform.
struct AnimTrack {
    struct Key {
        float time;  // seconds from the clip's start
        glm::vec3 value;
    };
    std::vector<Key> keys;
    std::function<void(const glm::vec3&)> apply;

    glm::vec3 sample(float t) const;
    float length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

AnimTrack position_track(GameObject& target, std::vector<AnimTrack::Key> keys);  // local position
AnimTrack rotation_track(GameObject& target, std::vector<AnimTrack::Key> keys);  // local Euler deg
AnimTrack scale_track(GameObject& target, std::vector<AnimTrack::Key> keys);

struct AnimClip {
    std::string name;
    std::vector<AnimTrack> tracks;
    bool loop = false;
    float length() const;
};

// What starts a clip: a trigger fired by name (plays once from the start, or loops on), or a flag
// that plays the clip while it is true and holds it where it is while false.
struct AnimRule {
    enum class Kind { Trigger, Flag };
    Kind kind;
    std::string name;
    std::string clip;
};

// An animation controller: triggers and flags by name, and the small clips a scene defines for
// them. Clips advance in game time, so they stand still while the game is paused. A disabled
// controller ignores triggers and holds its clips.
class Animator : public Component {
public:
    std::vector<AnimClip> clips;
    std::vector<AnimRule> rules;

    void add_clip(AnimClip clip) { clips.push_back(std::move(clip)); }
    void on_trigger(std::string trigger, std::string clip);
    void while_flag(std::string flag, std::string clip);

    void set_trigger(std::string_view name);
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;

    // Whether a clip is running (started by a trigger, or its flag is true).
    bool is_playing(std::string_view clip) const;
    int trigger_count(std::string_view name) const;

    void update() override;

private:
    struct Playing {
        std::size_t clip;
        float time;  // seconds into the clip
    };
    AnimClip* find_clip(std::string_view name);
    void evaluate(const AnimClip& clip, float t);

    std::vector<std::pair<std::string, bool>> flags_;
    std::vector<std::pair<std::string, int>> triggers_;
    std::vector<Playing> playing_;
    std::map<std::string, float, std::less<>> flag_time_;  // clip name -> seconds played
};

}  // namespace qv
