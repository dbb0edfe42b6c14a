/*
 * Rewinds a button's tweens on enabling and replays them from the start on each press, even
 * mid-animation.
 */
#include "ui/TweenButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/uikit/Tween.h"

namespace halvor {

void TweenButton::OnCreate() {
    // Tweens listed beforehand are kept instead of being collected.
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
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

} // namespace halvor
