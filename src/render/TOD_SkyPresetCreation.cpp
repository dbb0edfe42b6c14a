#include "render/TOD_SkyPresetCreation.h"

#include "engine/scene/ColorUtility.h"

namespace halvor {

engine::Gradient TOD_SkyPresetCreation::CreateGradient() {
    engine::Gradient g;
    // The white keys sit at both ends, like the alpha keys: two keys at one time would hide each other
    // in a preset editor, and either way the gradient reads white everywhere.
    g.SetKeys({{{1, 1, 1, 1}, 0}, {{1, 1, 1, 1}, 1}}, {{0, 0}, {0, 1}});
    return g;
}

engine::Color TOD_SkyPresetCreation::GetColor(const std::string& hex) {
    engine::Color c;
    if (!engine::ColorUtility::TryParseHtmlString(hex, c)) return {0, 0, 0, 0};
    return c;
}

engine::Keyframe TOD_SkyPresetCreation::CreateKey(float value, float time) { return {time, value, 0, 0}; }

engine::Keyframe TOD_SkyPresetCreation::CreateKey(float value, float time, float inTangent, float outTangent) {
    return {time, value, inTangent, outTangent};
}

} // namespace halvor
