// A named animation of a given length, and the events on its timeline. An event calls a method by name
// on the animated object (SceneObject::SendMessage) with its string parameter when playback passes it.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
    float time = 0; // seconds from the clip's start
    std::string functionName;
    std::string stringParameter;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name, float length = 1.0f, bool looping = false)
        : name_(std::move(name)), length_(std::max(0.0f, length)), looping_(looping) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool isLooping() const { return looping_; }
    void SetLooping(bool on) { looping_ = on; }

    // Events are kept in time order (equal times in the order added); times are held inside the clip.
    void AddEvent(AnimationEvent event) {
        event.time = std::clamp(event.time, 0.0f, length_);
        auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                   [](float t, const AnimationEvent& e) { return t < e.time; });
        events_.insert(at, std::move(event));
    }
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    std::string name_;
    float length_;
    bool looping_;
    std::vector<AnimationEvent> events_;
};

} // namespace engine
