// Attached to a state of an animator controller: on entering the state it sends "OnEnterAnima" with
// StateName to the animated object (an AnimaEventView there passes it to the script). Leaving does nothing.
#pragma once
#include <string>

#include "engine/animation/AnimatorController.h"

namespace halvor {

class AnimaStateListener : public engine::AnimatorStateListener {
public:
    std::string StateName;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorState& state) override;
};

} // namespace halvor
