/*
 * Connects the tween components to their driver. OnFrame hands the public settings and the frame's
 * time to the driver, whose step callback calls the OnUpdate of the concrete tween with an eased
 * factor. Completion disables the component, and Play enables it again.
 */
#include "engine/uikit/Tween.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/Graphic.h"

namespace engine::ui {
namespace {
engine::Ease EaseOf(UITweener::Method method) {
    switch (method) {
    case UITweener::Method::EaseIn: return engine::Ease::InQuad;
    case UITweener::Method::EaseOut: return engine::Ease::OutQuad;
    case UITweener::Method::EaseInOut: return engine::Ease::InOutQuad;
    case UITweener::Method::Linear: break;
    }
    return engine::Ease::Linear;
}
} // namespace

UITweener::UITweener() {
    driver_.showStartFirst = true;
    driver_.onStep = [this](float eased, bool finished) { OnUpdate(eased, finished); };
    driver_.onComplete = [this] {
        // Disabled before the listeners run, so one that calls Play leaves the tween enabled.
        SetEnabled(false);
        onFinished();
    };
}

// Forward play starts at 0 and reverse play at 1.
void UITweener::ResetToBeginning() { driver_.Restart(driver_.forward() ? 0.0f : 1.0f, driver_.forward()); }

void UITweener::Play(bool forward) {
    SetEnabled(true);
    // Starts from the present progress, so reversing at 0.3 runs back from 0.3 instead of jumping
    // to 1.
    driver_.Restart(driver_.progress(), forward);
}

// Bypasses the driver, so tweenFactor stays as it was. With EaseIn, factor 0.5 eases to 0.25.
void UITweener::Sample(float factor, bool isFinished) {
    factor = std::clamp(factor, 0.0f, 1.0f);
    OnUpdate(Evaluate(EaseOf(method), factor), isFinished);
}

void UITweener::OnFrame() {
    // Copied each frame, so settings changed during play count from the next step.
    driver_.duration = duration;
    driver_.delay = delay;
    driver_.ease = EaseOf(method);
    driver_.Advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

float TweenAlpha::value() const {
    if (auto* g = sceneObject()->GetComponent<Graphic>()) return g->color().a;
    if (auto* group = sceneObject()->GetComponent<CanvasGroup>()) return group->alpha();
    return 1;
}

// Looks for a graphic before a group, in the same order as value(), so reading gives back what was
// written. Only the alpha of a graphic's colour is replaced.
void TweenAlpha::SetValue(float alpha) {
    if (auto* g = sceneObject()->GetComponent<Graphic>()) {
        Color c = g->color();
        c.a = alpha;
        g->SetColor(c);
        return;
    }
    auto* group = sceneObject()->GetComponent<CanvasGroup>();
    if (!group) group = sceneObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(alpha);
}

} // namespace engine::ui
