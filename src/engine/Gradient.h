// Colour over a 0..1 time: colour keys and alpha keys, each blended linearly between its two nearest
// keys and held flat before the first and after the last. Also the keys of animation curves.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    // White and opaque with no keys.
    Color Evaluate(float time) const;
};

// One key of an animation curve: a value at a time and the slopes on either side of it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// Colours as HTML writes them: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and the basic colour names.
class ColorUtility {
public:
    static bool TryParseHtmlString(const std::string& text, Color& out);
};

} // namespace engine
