// The rich-text tags of the testers' labels (<b>, <color=#rrggbb[aa]>, <size=N>) for the immediate
// GUI: the plain text, the first colour and the first size found. ImGui has no bold face: <b> is dropped.
#pragma once
#include <optional>
#include <string>

#include "engine/scene/Math.h"

namespace halvor {

struct RichText {
    std::string text;
    std::optional<engine::Color> color;
    std::optional<float> size;

    static RichText Parse(const std::string& markup);
    // ImGui's colour (RGBA in 0..255 packed as ImU32), white when none.
    unsigned packedColor() const;
};

// Draws a rich-text label or button at the cursor (size scales the window font for that item; a
// button of fixed width shrinks a label that would not fit).
void RichLabel(const std::string& markup);
bool RichButton(const std::string& markup, float width, float height);

} // namespace halvor
