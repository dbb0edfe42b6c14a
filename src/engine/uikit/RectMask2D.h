// Clips everything drawn below its object to its rectangle (scissored by the renderer) and refuses
// pointer hits outside it, so scroll areas show and take touches only inside their viewport.
#pragma once
#include <optional>

#include "engine/uikit/Graphic.h"

namespace engine::ui {

class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
public:
    // The rectangle in screen pixels (an overlay canvas's world space), bottom-left origin.
    Rect screenRect() const;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

    // The overlap of two screen rectangles; empty (zero size) when they do not meet.
    static Rect Intersect(Rect a, Rect b);
};

} // namespace engine::ui
