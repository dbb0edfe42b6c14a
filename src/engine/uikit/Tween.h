// Tweens: a component that moves a value from a start to an end over a duration, after a delay,
// through an easing curve. The base plays a TweenDriver forward or in reverse; each tween kind samples
// its value from the eased factor. Enabled while playing, like the others of its object.
#pragma once
#include "engine/animation/TweenDriver.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"

namespace engine::ui {

class UITweener : public Behaviour {
public:
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut };

    float duration = 1;
    float delay = 0;
    Method method = Method::Linear;
    bool ignoreTimeScale = true;
    MulticastDelegate<void()> onFinished;

    UITweener();

    float tweenFactor() const { return driver_.progress(); }
    // Back to the start of the direction it plays in, without sampling.
    void ResetToBeginning();
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Applies the value at factor (0..1) through the easing curve.
    void Sample(float factor, bool isFinished);

protected:
    void OnFrame() override;
    void OnEnable() override { driver_.Resume(); }
    virtual void OnUpdate(float easedFactor, bool isFinished) = 0;

private:
    TweenDriver driver_;
};

// Fades the graphic of its object, or the group of its object (made when there is no graphic).
class TweenAlpha : public UITweener {
public:
    float from = 1;
    float to = 1;
    float value() const;
    void SetValue(float alpha);

protected:
    void OnUpdate(float easedFactor, bool) override { SetValue(from + (to - from) * easedFactor); }
};

} // namespace engine::ui
