// The state machine an Animator plays: named states, each with a clip and the listeners told when the
// state is entered and left. An override controller plays another controller's states with some clips
// replaced (found by the original clip's name), so one machine can serve characters with their own clips.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class Animator;
struct AnimatorState;

// Attached to a state; shared by every animator that plays the controller.
class AnimatorStateListener {
public:
    virtual ~AnimatorStateListener() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorState& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorState& /*state*/) {}
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    std::vector<std::shared_ptr<AnimatorStateListener>> listeners;
};

// What an Animator holds: either a controller or an override controller.
class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;
    virtual const AnimatorState* FindState(std::string_view name) const = 0;
    // The state an animator enters on its first run; null when there are no states.
    virtual const AnimatorState* defaultState() const = 0;
    // The clip a state plays under this controller.
    virtual std::shared_ptr<AnimationClip> ClipOf(const AnimatorState& state) const = 0;
};

class AnimatorController : public RuntimeAnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // The first state added is the default one. Adding a name again returns the existing state.
    AnimatorState& AddState(const std::string& name, std::shared_ptr<AnimationClip> clip = {});
    bool SetDefaultState(std::string_view name);
    const std::deque<AnimatorState>& states() const { return states_; }

    const AnimatorState* FindState(std::string_view name) const override;
    const AnimatorState* defaultState() const override { return default_; }
    std::shared_ptr<AnimationClip> ClipOf(const AnimatorState& state) const override { return state.clip; }

private:
    std::string name_;
    std::deque<AnimatorState> states_; // a deque keeps states in place as more are added
    const AnimatorState* default_ = nullptr;
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> runtimeController = {})
        : runtime_(std::move(runtimeController)) {}

    const std::shared_ptr<RuntimeAnimatorController>& runtimeController() const { return runtime_; }
    void SetRuntimeController(std::shared_ptr<RuntimeAnimatorController> controller) {
        runtime_ = std::move(controller);
    }

    // Plays `clip` wherever the wrapped controller plays the clip named originalClipName; null removes it.
    void SetOverride(const std::string& originalClipName, std::shared_ptr<AnimationClip> clip);
    std::shared_ptr<AnimationClip> GetOverride(const std::string& originalClipName) const;
    std::size_t overridesCount() const { return overrides_.size(); }

    const AnimatorState* FindState(std::string_view name) const override;
    const AnimatorState* defaultState() const override;
    std::shared_ptr<AnimationClip> ClipOf(const AnimatorState& state) const override;

private:
    std::shared_ptr<RuntimeAnimatorController> runtime_;
    std::map<std::string, std::shared_ptr<AnimationClip>> overrides_;
};

} // namespace engine
