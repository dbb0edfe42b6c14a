// Conversions between screen points and UI rectangles. With no camera (an overlay canvas) screen
// pixels are world units on the canvas plane; with one, the screen point is cast from the camera
// onto the rectangle's plane.
#pragma once
#include <optional>

#include "engine/scene/Math.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;

class RectTransformUtility {
public:
    // The world point on the rectangle's plane under the screen point; nothing when the ray runs
    // parallel to the plane.
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                     const Camera* camera);
    // The same point in the rectangle's local space (relative to its pivot).
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                     const Camera* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
};

} // namespace engine::ui
