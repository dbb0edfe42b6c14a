#include "engine/animation/ValueTween.h"

#include <algorithm>
#include <tweeny/tweeny.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace engine {

float Evaluate(Ease ease, float p) {
    using E = tweeny::easing;
    p = std::clamp(p, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return E::linear.run(p, 0.0f, 1.0f);
    case Ease::InQuad: return E::quadraticIn.run(p, 0.0f, 1.0f);
    case Ease::OutQuad: return E::quadraticOut.run(p, 0.0f, 1.0f);
    case Ease::InOutQuad: return E::quadraticInOut.run(p, 0.0f, 1.0f);
    case Ease::InCubic: return E::cubicIn.run(p, 0.0f, 1.0f);
    case Ease::OutCubic: return E::cubicOut.run(p, 0.0f, 1.0f);
    case Ease::InOutCubic: return E::cubicInOut.run(p, 0.0f, 1.0f);
    case Ease::InSine: return E::sinusoidalIn.run(p, 0.0f, 1.0f);
    case Ease::OutSine: return E::sinusoidalOut.run(p, 0.0f, 1.0f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(p, 0.0f, 1.0f);
    case Ease::InBack: return E::backIn.run(p, 0.0f, 1.0f);
    case Ease::OutBack: return E::backOut.run(p, 0.0f, 1.0f);
    case Ease::InOutBack: return E::backInOut.run(p, 0.0f, 1.0f);
    case Ease::OutBounce: return E::bounceOut.run(p, 0.0f, 1.0f);
    case Ease::OutElastic: return E::elasticOut.run(p, 0.0f, 1.0f);
    }
    return p;
}

void TweenBase::Kill() {
    finished_ = true;
    SetEnabled(false);
}

void TweenBase::Restart() {
    elapsed_ = 0;
    finished_ = false;
    SetEnabled(true);
}

void TweenBase::OnFrame() {
    if (finished_) return;
    elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    float running = elapsed_ - delay;
    if (running < 0) return;
    bool end = duration <= 0 || running >= duration;
    Apply(Evaluate(ease, end ? 1.0f : running / duration));
    if (!end) return;
    finished_ = true;
    auto done = onComplete; // the callback may start another tween on this object
    if (done) done();
    if (finished_) SetEnabled(false);
}

ValueTween* ValueTween::Start(SceneObject* object, float from, float to, float duration, Ease ease,
                              std::function<void(float)> onStep, std::function<void()> onComplete) {
    auto* t = object->AddComponent<ValueTween>();
    t->from = from;
    t->to = to;
    t->duration = duration;
    t->ease = ease;
    t->onStep = std::move(onStep);
    t->onComplete = std::move(onComplete);
    return t;
}

void ValueTween::Apply(float eased) {
    value_ = from + (to - from) * eased;
    if (onStep) onStep(value_);
}

PathTween* PathTween::Start(SceneObject* object, std::vector<Vector3> path, float duration, Ease ease) {
    auto* t = object->AddComponent<PathTween>();
    t->path = std::move(path);
    t->duration = duration;
    t->ease = ease;
    return t;
}

Vector3 PathTween::PointAt(float share) const {
    if (path.empty()) return {};
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += Vector3::Distance(path[i - 1], path[i]);
    float left = std::clamp(share, 0.0f, 1.0f) * total;
    for (std::size_t i = 1; i < path.size(); ++i) {
        float piece = Vector3::Distance(path[i - 1], path[i]);
        if (left <= piece && piece > 0) return path[i - 1] + (path[i] - path[i - 1]) * (left / piece);
        left -= piece;
    }
    return path.back();
}

void PathTween::Apply(float eased) {
    Vector3 p = PointAt(eased);
    if (local)
        transform()->SetLocalPosition(p);
    else
        transform()->SetPosition(p);
    if (onStep) onStep(p);
}

} // namespace engine
