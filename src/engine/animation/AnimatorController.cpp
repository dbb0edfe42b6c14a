/*
 * Stores named states and picks the clip each one plays. An override controller passes state
 * lookups through to the controller it wraps, so both hand out the same state objects, and only
 * the clip choice differs. With nothing wrapped it has no states.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {

AnimatorState& AnimatorController::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip) {
    // For a name already present the clip argument is ignored and the state keeps its own.
    for (auto& s : states_)
        if (s.name == name) return s;
    AnimatorState& state = states_.emplace_back();
    state.name = name;
    state.clip = std::move(clip);
    if (!default_) default_ = &state;
    return state;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    const AnimatorState* state = FindState(name);
    // An unknown name leaves the default as it was.
    if (!state) return false;
    default_ = state;
    return true;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void AnimatorOverrideController::SetOverride(const std::string& originalClipName, std::shared_ptr<AnimationClip> clip) {
    if (clip)
        overrides_[originalClipName] = std::move(clip);
    else
        overrides_.erase(originalClipName);
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetOverride(const std::string& originalClipName) const {
    auto it = overrides_.find(originalClipName);
    return it == overrides_.end() ? nullptr : it->second;
}

const AnimatorState* AnimatorOverrideController::FindState(std::string_view name) const {
    return runtime_ ? runtime_->FindState(name) : nullptr;
}

const AnimatorState* AnimatorOverrideController::defaultState() const {
    return runtime_ ? runtime_->defaultState() : nullptr;
}

// If the inner override maps Walk to A and the outer maps Walk to B, B plays. Without the outer
// entry the call falls through to the inner one and gives A.
std::shared_ptr<AnimationClip> AnimatorOverrideController::ClipOf(const AnimatorState& state) const {
    // Keyed by the state's own clip, so an override of an override replaces the inner one's choice.
    if (state.clip)
        if (auto clip = GetOverride(state.clip->name())) return clip;
    return runtime_ ? runtime_->ClipOf(state) : state.clip;
}

} // namespace engine
