// Colours as HTML writes them: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and the basic colour names.
#pragma once
#include <string>

#include "engine/scene/Math.h"

namespace engine {

class ColorUtility {
public:
    static bool TryParseHtmlString(const std::string& text, Color& out);
};

} // namespace engine
