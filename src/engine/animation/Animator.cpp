/*
 * Runs one current state: entering and leaving tell its listeners, and each frame moves the
 * state's clock and sends the clip events it crossed. Listeners and event handlers may call back
 * into the animator, so each enter and leave bumps a counter, and a loop that sees it change
 * stops. Shared pointers held in locals keep controllers and the object alive through those calls.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace engine {

void Animator::SetController(std::shared_ptr<RuntimeAnimatorController> controller) {
    if (controller == controller_) return;
    auto previous = controller_; // keeps the old states alive while their listeners hear the exit
    // The lookup must give the same state object, not just the same name. An override controller
    // passes lookups to the one it wraps, so swapping those two matches.
    bool keep = current_ && controller && controller->FindState(current_->name) == current_;
    if (!keep) Leave();
    controller_ = std::move(controller);
    if (!keep && ran_ && controller_)
        if (const AnimatorState* state = controller_->defaultState()) Enter(state);
}

bool Animator::HasState(const std::string& stateName) const { return controller_ && controller_->FindState(stateName); }

bool Animator::Play(const std::string& stateName) {
    const AnimatorState* state = controller_ ? controller_->FindState(stateName) : nullptr;
    if (!state) {
        Log::Warning("Animator on " + name() + ": no state named " + stateName);
        return false;
    }
    // The state lives inside the controller, and an exit listener may replace that controller
    // before Enter uses the pointer.
    auto keep = controller_;
    Leave();
    Enter(state);
    return true;
}

void Animator::Leave() {
    if (!current_) return;
    std::shared_ptr<SceneObject> keepObject = sceneObject() ? sceneObject()->shared_from_this() : nullptr;
    const AnimatorState* state = current_;
    // Cleared before the listeners run, so one that calls Play does not leave this state a second
    // time.
    current_ = nullptr;
    std::uint64_t entry = ++entries_;
    // A copy, so a listener may change the state's list during the loop.
    auto listeners = state->listeners;
    for (auto& listener : listeners) {
        listener->OnStateExit(*this, *state);
        if (entries_ != entry) return; // a listener moved the animator on
    }
}

void Animator::Enter(const AnimatorState* state) {
    auto keepController = controller_;
    std::shared_ptr<SceneObject> keepObject = sceneObject() ? sceneObject()->shared_from_this() : nullptr;
    current_ = state;
    stateTime_ = 0;
    fresh_ = true;
    std::uint64_t entry = ++entries_;
    auto listeners = state->listeners;
    for (auto& listener : listeners) {
        listener->OnStateEnter(*this, *state);
        if (entries_ != entry) return;
    }
}

void Animator::OnFirstRun() {
    ran_ = true;
    // A state chosen by Play before the first run is kept.
    if (!current_ && controller_)
        if (const AnimatorState* state = controller_->defaultState()) Enter(state);
}

void Animator::OnFrame() { Advance(Time::deltaTime()); }

void Animator::Advance(float seconds) {
    if (!current_ || !controller_ || !sceneObject()) return;
    std::shared_ptr<AnimationClip> clip = controller_->ClipOf(*current_);
    double from = stateTime_;
    double to = from + static_cast<double>(seconds) * speed_ * current_->speed;
    bool fresh = fresh_;
    stateTime_ = to;
    fresh_ = false;
    // The clock has already moved by here. A frame without progress sends nothing, unless the
    // state is fresh and its events at time 0 are due.
    if (!clip || clip->events().empty() || (to <= from && !fresh)) return;

    // Events go out by name to the object, whose handlers may play another state, change the
    // controller or destroy the object: stop as soon as any of that happens.
    std::shared_ptr<SceneObject> object = sceneObject()->shared_from_this();
    auto keepController = controller_;
    std::uint64_t entry = entries_;
    double length = clip->length();
    bool looping = clip->isLooping() && length > 0;
    // State time is not wrapped, so a long frame can span several cycles. With length 2, going
    // from 1.5 to 4.5 covers cycles 0 to 2, and an event at 0.5 is sent for 2.5 and 4.5.
    long long firstCycle = looping ? static_cast<long long>(std::floor(from / length)) : 0;
    long long lastCycle = looping ? static_cast<long long>(std::floor(to / length)) : 0;
    auto events = clip->events();
    for (long long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const AnimationEvent& e : events) {
            double at = cycle * length + e.time;
            // The start is left out and the end included, so an event exactly on a frame boundary
            // is sent once.
            bool due = (at > from || (fresh && at == from)) && at <= to;
            if (!due) continue;
            object->SendMessage(e.functionName, e.stringParameter);
            if (entries_ != entry || controller_ != keepController || object->destroyed()) return;
        }
    }
}

} // namespace engine
