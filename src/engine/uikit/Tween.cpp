#include "engine/uikit/Tween.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/animation/ValueTween.h"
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

void UITweener::ResetToBeginning() {
    factor_ = direction_ < 0 ? 1.0f : 0.0f;
    elapsedDelay_ = 0;
    started_ = false;
}

void UITweener::Play(bool forward) {
    direction_ = forward ? 1.0f : -1.0f;
    SetEnabled(true);
    started_ = false;
    elapsedDelay_ = 0;
}

void UITweener::Sample(float factor, bool isFinished) {
    factor = std::clamp(factor, 0.0f, 1.0f);
    OnUpdate(Evaluate(EaseOf(method), factor), isFinished);
}

void UITweener::OnFrame() {
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!started_) {
        elapsedDelay_ += dt;
        if (elapsedDelay_ < delay) return;
        started_ = true;
        Sample(factor_, false);
        return;
    }
    factor_ += duration > 0 ? direction_ * dt / duration : direction_;
    bool done = (direction_ > 0 && factor_ >= 1) || (direction_ < 0 && factor_ <= 0);
    factor_ = std::clamp(factor_, 0.0f, 1.0f);
    Sample(factor_, done);
    if (done) {
        SetEnabled(false);
        onFinished();
    }
}

float TweenAlpha::value() const {
    if (auto* g = sceneObject()->GetComponent<Graphic>()) return g->color().a;
    if (auto* group = sceneObject()->GetComponent<CanvasGroup>()) return group->alpha();
    return 1;
}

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
