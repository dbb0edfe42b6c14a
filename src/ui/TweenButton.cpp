/*
 * Works on one shared tween list: creation fills it from the object's own tweens if it is still
 * empty, and enabling and pressing loop over it.
 */
#include "ui/TweenButton.h"

#include "engine/SceneObject.h"
#include "engine/ui/Tween.h"

namespace halvor {

void TweenButton::OnCreate() {
    if (Tweens.empty()) Tweens = sceneObject()->GetComponents<engine::ui::UITweener>();
}

void TweenButton::OnEnable() {
    for (auto* tween : Tweens) {
        tween->ResetToBeginning();
        tween->SetEnabled(false);
    }
}

void TweenButton::OnPointerDown(engine::ui::PointerEventData&) {
    for (auto* tween : Tweens) {
        // Resetting first makes a press during a running animation start over.
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

} // namespace halvor
