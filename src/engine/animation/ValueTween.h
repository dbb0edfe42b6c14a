// Tweens of plain values and of positions along a path: components that run for a duration after a
// delay on a TweenDriver and report each step and the end. They disable themselves once finished;
// Restart runs them again.
#pragma once
#include <functional>
#include <vector>

#include "engine/animation/TweenDriver.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

namespace engine {

class TweenBase : public Behaviour {
public:
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;

    TweenBase();

    float elapsed() const { return driver_.elapsed(); }
    bool finished() const { return !driver_.running(); }
    // Stops without the end callback.
    void Kill();
    // Back to the start, running again.
    void Restart();

protected:
    void OnFrame() override;
    // The eased progress (0..1) of this step.
    virtual void Apply(float eased) = 0;

private:
    TweenDriver driver_;
};

class ValueTween : public TweenBase {
public:
    float from = 0;
    float to = 1;
    std::function<void(float)> onStep;
    float value() const { return value_; }

    // A tween on the object, running from the next frame.
    static ValueTween* Start(SceneObject* object, float from, float to, float duration, Ease ease,
                             std::function<void(float)> onStep, std::function<void()> onComplete = {});

protected:
    void Apply(float eased) override;

private:
    float value_ = 0;
};

// Moves its object through the points in order (straight pieces, the time shared by their lengths);
// local or world placement.
class PathTween : public TweenBase {
public:
    std::vector<Vector3> path;
    bool local = true;
    std::function<void(Vector3)> onStep;

    static PathTween* Start(SceneObject* object, std::vector<Vector3> path, float duration, Ease ease);
    // The point at a 0..1 share of the path's length.
    Vector3 PointAt(float share) const;

protected:
    void Apply(float eased) override;
};

} // namespace engine
