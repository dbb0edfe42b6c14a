// Small builders for sky presets: a blank gradient, colours from HTML text and curve keys.
#pragma once
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"

namespace halvor {

class TOD_SkyPresetCreation {
public:
    // White throughout (keys at 0 and 1), transparent throughout.
    static engine::Gradient CreateGradient();
    // All zeros when the text is no colour.
    static engine::Color GetColor(const std::string& hex);
    static engine::Keyframe CreateKey(float value, float time);
    static engine::Keyframe CreateKey(float value, float time, float inTangent, float outTangent);
};

} // namespace halvor
