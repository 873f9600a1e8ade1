/*
 * Plays keyframed clips on scene objects, driven by named triggers and flags. set_trigger() enters
 * a clip in playing_ and applies its first frame at once, while set_bool() only stores a value for
 * update() to read. Each update() advances triggered clips first and flag clips after them, so a
 * flag clip wins where both write the same value. Running clips are held by index, so entries of
 * `clips` must not be removed or reordered while one plays.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/time/GameClock.h"

namespace qv {

// Keys must be in ascending time. Outside their range the nearest end value holds; with keys 0 at
// 0 s and 10 at 2 s, t = 0.5 gives f = 0.25 and a value of 2.5.
glm::vec3 AnimTrack::sample(float t) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            return glm::mix(a.value, b.value, f);
        }
    }
    return keys.back().value;
}

// The closure keeps a reference to `target`, so the object must outlive every clip holding the
// track. The same goes for the two builders below.
AnimTrack position_track(GameObject& target, std::vector<AnimTrack::Key> keys) {
    return AnimTrack{std::move(keys), [&target](const glm::vec3& v) {
                         target.transform().local_position = v;
                         target.transform().moved();
                     }};
}

AnimTrack rotation_track(GameObject& target, std::vector<AnimTrack::Key> keys) {
    return AnimTrack{std::move(keys), [&target](const glm::vec3& v) {
                         target.transform().set_local_euler_angles(v);
                     }};
}

AnimTrack scale_track(GameObject& target, std::vector<AnimTrack::Key> keys) {
    return AnimTrack{std::move(keys),
                     [&target](const glm::vec3& v) { target.transform().local_scale = v; }};
}

// The longest track sets the length; shorter ones hold their last key until then, because sample()
// clamps.
float AnimClip::length() const {
    float len = 0.0f;
    for (const auto& t : tracks) len = std::max(len, t.length());
    return len;
}

void Animator::on_trigger(std::string trigger, std::string clip) {
    rules.push_back(AnimRule{AnimRule::Kind::Trigger, std::move(trigger), std::move(clip)});
}

void Animator::while_flag(std::string flag, std::string clip) {
    rules.push_back(AnimRule{AnimRule::Kind::Flag, std::move(flag), std::move(clip)});
}

AnimClip* Animator::find_clip(std::string_view name) {
    for (auto& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

void Animator::set_trigger(std::string_view name) {
    if (!enabled()) return;
    auto t = std::find_if(triggers_.begin(), triggers_.end(),
                          [&](const auto& e) { return e.first == name; });
    // Counted even when no rule uses the trigger, but not while the controller is disabled.
    if (t == triggers_.end()) {
        triggers_.emplace_back(std::string(name), 1);
    } else {
        ++t->second;
    }
    for (const AnimRule& r : rules) {
        if (r.kind != AnimRule::Kind::Trigger || r.name != name) continue;
        AnimClip* clip = find_clip(r.clip);
        if (!clip) continue;
        // An index, unlike a pointer, survives `clips` reallocating when a clip is added.
        const std::size_t index = static_cast<std::size_t>(clip - clips.data());
        // A trigger restarts its clip; another clip on the same values simply takes over.
        playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                      [&](const Playing& p) { return p.clip == index; }),
                       playing_.end());
        playing_.push_back(Playing{index, 0.0f});
        // Shows the start pose now instead of at the next update().
        evaluate(*clip, 0.0f);
    }
}

void Animator::set_bool(std::string_view name, bool value) {
    for (auto& [flag, v] : flags_) {
        if (flag == name) {
            v = value;
            return;
        }
    }
    flags_.emplace_back(std::string(name), value);
}

// A flag that was never set reads as false.
bool Animator::get_bool(std::string_view name) const {
    for (const auto& [flag, v] : flags_) {
        if (flag == name) return v;
    }
    return false;
}

bool Animator::is_playing(std::string_view name) const {
    for (const Playing& p : playing_) {
        if (clips[p.clip].name == name) return true;
    }
    for (const AnimRule& r : rules) {
        if (r.kind == AnimRule::Kind::Flag && r.clip == name && get_bool(r.name)) return true;
    }
    return false;
}

int Animator::trigger_count(std::string_view name) const {
    for (const auto& [t, n] : triggers_) {
        if (t == name) return n;
    }
    return 0;
}

void Animator::evaluate(const AnimClip& clip, float t) {
    for (const auto& track : clip.tracks) {
        if (track.apply) track.apply(track.sample(t));
    }
}

void Animator::update() {
    const float dt = static_cast<float>(clock().delta_time());
    for (auto it = playing_.begin(); it != playing_.end();) {
        const AnimClip& clip = clips[it->clip];
        it->time += dt;
        const float len = clip.length();
        // Subtracting the length keeps the overshoot, so loops don't lose time: at length 2, a
        // time of 2.1 wraps to 0.1. The length test avoids an endless loop on an empty clip.
        if (clip.loop && len > 0.0f) {
            while (it->time > len) it->time -= len;
        }
        // Clamping makes a clip that ends mid-frame land exactly on its last keys before it is
        // removed below.
        evaluate(clip, std::min(it->time, len));
        if (!clip.loop && it->time >= len) {
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
    // Flag clips keep their own time: they play while the flag holds and pause otherwise.
    for (const AnimRule& r : rules) {
        if (r.kind != AnimRule::Kind::Flag || !get_bool(r.name)) continue;
        AnimClip* clip = find_clip(r.clip);
        if (!clip) continue;
        // Starts at 0 on first use and is not reset when the flag drops, so the clip resumes where
        // it paused.
        auto& t = flag_time_[clip->name];
        t += dt;
        const float len = clip->length();
        if (clip->loop && len > 0.0f) {
            while (t > len) t -= len;
        }
        // A non-looping clip past its end keeps applying its final pose for as long as the flag
        // holds.
        evaluate(*clip, std::min(t, len));
    }
}

}  // namespace qv
