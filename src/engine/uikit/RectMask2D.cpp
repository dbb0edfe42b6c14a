/*
 * Reduces a transformed rectangle to an upright screen box, used for hit tests and for overlapping
 * one box with another.
 */
#include "engine/uikit/RectMask2D.h"

#include <algorithm>

#include "engine/uikit/RectTransform.h"

namespace engine::ui {

Rect RectMask2D::screenRect() const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return {};
    auto c = rt->GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // A rotated rectangle has no fixed lowest corner, so the box is grown over all four.
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectMask2D::IsRaycastLocationValid(Vector2 p, const Camera*) const {
    Rect r = screenRect();
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

Rect RectMask2D::Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Boxes that only share an edge count as apart: x spans 0..10 and 10..15 give x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine::ui
