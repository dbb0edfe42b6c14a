// Small conversions for the scripts: the audio roll-off setting and a float tween with callbacks.
#pragma once
#include "engine/scene/Delegate.h"

namespace halvor {

// The engine's audio roll-off modes, by their numbers.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class ToolsUtil {
public:
    // 1 is linear, 2 the custom curve, anything else logarithmic.
    static AudioRolloffMode GetAudioRolloffModeType(int VolumeRolloff);
    // Animates from startValue to endValue over `duration` seconds of scaled time with the tween
    // library's default easing: fun(value) on every frame's step, action() once at the end. Either may
    // be empty. The first step comes on the next frame; a duration of 0 ends there.
    static void TweenToByFloat(engine::Delegate<void(float)> fun, float startValue, float endValue, float duration,
                               engine::Delegate<void()> action);
};

} // namespace halvor
