// One vertex of a UI mesh: position in the graphic's local space, 8-bit colour, texture coordinate.
#pragma once
#include <cstdint>

#include "engine/scene/Math.h"

namespace engine::ui {

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 From(Color c);
    friend bool operator==(Color32 p, Color32 q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
};

struct UIVertex {
    Vector3 position{};
    Color32 color{};
    Vector2 uv0{};
};

} // namespace engine::ui
