/*
 * Gives an animator an override controller, reusing one already installed so that repeated calls
 * do not stack wrappers.
 */
#include "script/adapters/AnimatorUtils.h"

namespace halvor {

std::shared_ptr<engine::AnimatorOverrideController>
AnimatorUtils::SetAnimatorOverrideController(engine::Animator* animator) {
    if (!animator) return nullptr;
    if (auto existing = std::dynamic_pointer_cast<engine::AnimatorOverrideController>(animator->controller()))
        return existing;
    // Built before SetController, while the animator still returns the original.
    auto wrapper = std::make_shared<engine::AnimatorOverrideController>(animator->controller());
    animator->SetController(wrapper);
    return wrapper;
}

} // namespace halvor
