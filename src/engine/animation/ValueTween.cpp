/*
 * Each frame the public settings are copied into the driver, which is then advanced by the frame
 * time and reports back an eased progress. The subclass's Apply turns that into a number or a
 * position and hands it to onStep. The end arrives through the driver's second callback, which
 * runs onComplete and then disables the component unless it is running again.
 */
#include "engine/animation/ValueTween.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace engine {

TweenBase::TweenBase() {
    driver_.onStep = [this](float eased, bool) { Apply(eased); };
    driver_.onComplete = [this] {
        // Calling the copy keeps the function alive even if the callback assigns a new onComplete
        // while it runs.
        auto done = onComplete; // the callback may start another tween on this object
        if (done) done();
        // Checked after the callback, so a callback that calls Restart keeps the component
        // enabled.
        if (!driver_.running()) SetEnabled(false);
    };
}

void TweenBase::Kill() {
    driver_.Stop();
    SetEnabled(false);
}

void TweenBase::Restart() {
    driver_.Restart();
    SetEnabled(true);
}

void TweenBase::OnFrame() {
    // Copied every frame, so fields set after AddComponent or changed in mid-run still take
    // effect.
    driver_.duration = duration;
    driver_.delay = delay;
    driver_.ease = ease;
    driver_.Advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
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
    // Not clamped: from 10 to 20, 0.25 gives 12.5 and an overshooting 1.1 gives 21.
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
    // The clamp holds overshooting eases at the path's ends. For points at 0, 3 and 10 on a line,
    // share 0.5 leaves 5; the first piece takes 3, and 2/7 of the second lands on 5.
    float left = std::clamp(share, 0.0f, 1.0f) * total;
    for (std::size_t i = 1; i < path.size(); ++i) {
        float piece = Vector3::Distance(path[i - 1], path[i]);
        // Repeated points make a piece of length 0, which must not become a divisor.
        if (left <= piece && piece > 0) return path[i - 1] + (path[i] - path[i - 1]) * (left / piece);
        left -= piece;
    }
    // Reached by a single point, by points that all coincide, or when rounding leaves a remainder.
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
