// Animator helpers for scripts.
#pragma once
#include <memory>

#include "engine/animation/Animator.h"

namespace halvor {

class AnimatorUtils {
public:
    // Null for no animator; the animator's override controller when it has one; otherwise a new override
    // controller wrapping the current controller, installed on the animator, so scripts can swap clips.
    static std::shared_ptr<engine::AnimatorOverrideController>
    SetAnimatorOverrideController(engine::Animator* animator);
};

} // namespace halvor
