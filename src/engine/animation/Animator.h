// Plays a controller's states on a scene object. Entering a state tells its listeners; each frame the
// state's clip advances by the scaled frame time and the clip events it passes are sent to the object
// by method name (SceneObject::SendMessage) with their string parameter.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Animator : public Behaviour {
public:
    const std::shared_ptr<RuntimeAnimatorController>& controller() const { return controller_; }
    // A controller that plays the same current state (an override of the one in use) keeps it running;
    // otherwise the current state is left, and an animator that has run enters the new default state.
    void SetController(std::shared_ptr<RuntimeAnimatorController> controller);

    // Leaves the current state and enters stateName from its start (again when it is the current one).
    // False, with a warning, when the controller has no such state.
    bool Play(const std::string& stateName);
    bool HasState(const std::string& stateName) const;

    const AnimatorState* currentState() const { return current_; }
    std::string currentStateName() const { return current_ ? current_->name : std::string(); }
    // Seconds played in the current state (not wrapped for looping clips).
    double stateTime() const { return stateTime_; }
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; } // playback runs forwards only

    // Advances the current state by `seconds` of animation time; the frame step calls it.
    void Advance(float seconds);

protected:
    void OnFirstRun() override;
    void OnFrame() override;

private:
    void Enter(const AnimatorState* state);
    void Leave();

    std::shared_ptr<RuntimeAnimatorController> controller_;
    const AnimatorState* current_ = nullptr;
    double stateTime_ = 0;
    bool fresh_ = false;        // entered and not advanced yet: events at time 0 are still due
    std::uint64_t entries_ = 0; // changes whenever a state is entered or left
    bool ran_ = false;
    float speed_ = 1.0f;
};

} // namespace engine
