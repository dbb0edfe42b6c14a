/*
 * Turns frame seconds into progress and reports it through callbacks. Advance uses up the delay,
 * steps progress towards 1 or 0, raises the eased value and, at the end, calls the completion. A
 * step callback may stop the driver and the completion may restart it, so the answer is read from
 * the running flag after they return.
 */
#include "engine/animation/TweenDriver.h"

#include <algorithm>
#include <cstdint> // tweeny uses the fixed-width integers without including them
#include <tweeny/tweeny.h>

namespace engine {

float Evaluate(Ease ease, float p) {
    using E = tweeny::easing;
    // Only the input is clamped: the back and elastic curves still overshoot 0..1 on the way.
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

void TweenDriver::Restart(float progress, bool forward) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    forward_ = forward;
    elapsed_ = 0;
    started_ = false;
    running_ = true;
}

void TweenDriver::Resume() {
    started_ = false;
    running_ = true;
}

bool TweenDriver::Advance(float seconds) {
    if (!running_) return false;
    elapsed_ += seconds;
    if (!started_) {
        // Time past the delay counts as movement: with a delay of 0.5 and 0.4 already elapsed, a
        // frame of 0.3 moves by 0.2.
        const float over = elapsed_ - delay;
        if (over < 0) return true;
        started_ = true;
        if (showStartFirst) {
            Raise(false);
            return running_;
        }
        seconds = over;
    }
    // Without a duration one step covers the whole range, so the tween ends at once.
    const float step = duration > 0 ? seconds / duration : 1.0f;
    progress_ += forward_ ? step : -step;
    const bool end = forward_ ? progress_ >= 1 : progress_ <= 0;
    progress_ = std::clamp(progress_, 0.0f, 1.0f);
    Raise(end);
    if (!end) return running_;
    // Cleared before the completion, so a Restart made inside it is not undone.
    running_ = false;
    // A copy: the callback may set another end on this driver.
    if (auto done = onComplete) done();
    return running_;
}

void TweenDriver::Raise(bool finished) {
    if (onStep) onStep(Evaluate(ease, progress_), finished);
}

} // namespace engine
