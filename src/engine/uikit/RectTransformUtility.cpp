/*
 * Turns a screen point into a world point on a rectangle's plane, and builds the local conversion
 * and the containment test on that one step. A failed cast passes through as no value, or as false
 * from the test.
 */
#include "engine/uikit/RectTransformUtility.h"

#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/uikit/RectTransform.h"

namespace engine::ui {
namespace {
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
} // namespace

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    if (!camera) return Vector3{screenPoint.x, screenPoint.y, rect.position().z};
    // Two points under the same pixel, one unit of depth apart, give the ray, so perspective and
    // orthographic cameras need no separate cases.
    Vector3 origin = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera->nearClipPlane});
    Vector3 further = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera->nearClipPlane + 1});
    Vector3 direction = further - origin;
    Vector3 normal = rect.rotation() * Vector3{0, 0, 1};
    float along = Dot(direction, normal);
    // The ray barely approaches the plane here, and dividing by this value would give a huge or
    // infinite distance.
    if (std::fabs(along) < 1e-6f) return std::nullopt;
    // A plane 50 units from the origin along the normal, approached at 1 per step, gives t = 50.
    // Negative t is accepted too, so the point may lie behind the origin.
    float t = Dot(rect.position() - origin, normal) / along;
    return origin + direction * t;
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    Vector3 local = rect.InverseTransformPoint(*world);
    return Vector2{local.x, local.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    return world && rect.ContainsWorldPoint(*world);
}

} // namespace engine::ui
