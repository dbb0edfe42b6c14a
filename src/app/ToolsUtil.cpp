/*
 * Turns a numeric setting into a roll-off mode and wraps two callbacks in a tween driver for
 * TweenRunner to advance.
 */
#include "app/ToolsUtil.h"

#include <cmath>

#include "app/TweenRunner.h"

namespace halvor {

AudioRolloffMode ToolsUtil::GetAudioRolloffModeType(int VolumeRolloff) {
    switch (VolumeRolloff) {
    case 1: return AudioRolloffMode::Linear;
    case 2: return AudioRolloffMode::Custom;
    default: return AudioRolloffMode::Logarithmic;
    }
}

void ToolsUtil::TweenToByFloat(engine::Delegate<void(float)> fun, float startValue, float endValue, float duration,
                               engine::Delegate<void()> action) {
    engine::TweenDriver tween;
    // NaN, infinite and negative durations become 0: -2 and NaN both give 0.
    tween.duration = std::isfinite(duration) && duration > 0 ? duration : 0.f;
    tween.onStep = [startValue, endValue, fun = std::move(fun)](float eased, bool finished) {
        // The last step passes endValue itself, so rounding cannot leave it short.
        if (fun) fun(finished ? endValue : startValue + (endValue - startValue) * eased);
    };
    tween.onComplete = [action = std::move(action)] {
        if (action) action();
    };
    TweenRunner::Instance().Add(std::move(tween));
}

} // namespace halvor
