/*
 * Maps a number to a rolloff mode, and animates a float by handing TweenRunner a closure that owns
 * the tween and both callbacks. Each run advances the tween by the elapsed share of the duration
 * and reports the value.
 */
#include "app/ToolsUtil.h"

#include <tweeny/tweeny.h>

#include <cmath>
#include <cstdint>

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
    // The library counts whole milliseconds; steps go by fractions of the duration so frame times
    // below a millisecond still add up.
    const float seconds = std::isfinite(duration) && duration > 0 ? duration : 0.f;
    // The tween gets at least one millisecond, even for a zero, negative or non-finite duration;
    // such a tween finishes in its first step.
    const auto millis = static_cast<std::uint32_t>(std::max(1.0f, std::round(seconds * 1000.f)));
    auto tween = tweeny::from(startValue).to(endValue).during(millis);
    TweenRunner::Instance().Add(
        [tween, seconds, endValue, fun = std::move(fun), action = std::move(action)](float delta) mutable {
            const float fraction = seconds > 0 ? delta / seconds : 1.f;
            const float value = tween.step(fraction);
            const bool finished = tween.progress() >= 1.f;
            // The last call passes endValue itself, free of interpolation rounding, and comes
            // before action.
            if (fun) fun(finished ? endValue : value);
            if (finished && action) action();
            return !finished;
        });
}

} // namespace halvor
