/*
 * Turns entry into an animator state into a message carrying StateName, sent only when the
 * animator has a scene object.
 */
#include "script/adapters/AnimaStateListener.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"

namespace halvor {

void AnimaStateListener::OnStateEnter(engine::Animator& animator, const engine::AnimatorState& /*state*/) {
    if (engine::SceneObject* object = animator.sceneObject()) object->SendMessage("OnEnterAnima", StateName);
}

} // namespace halvor
