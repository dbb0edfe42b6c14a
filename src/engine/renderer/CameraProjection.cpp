/*
 * Derives a camera's projection in two matching forms, a per-point one for the CPU and a matrix
 * for shaders. Both start from the inverse rotation and eye position captured at construction.
 */
#include "engine/renderer/CameraProjection.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine::render {

// Keeps a reference to the camera, which must outlive this object. A target of zero height gets
// aspect 1.
CameraProjection::CameraProjection(const Camera& camera, Vector2 targetSize)
    : camera_(camera), size_(targetSize), aspect_(targetSize.y > 0 ? targetSize.x / targetSize.y : 1),
      toCamera_(camera.transform()->rotation().Inverse()), eye_(camera.transform()->position()) {
    // Half the field of view in radians: 60 degrees gives tan 30° = 0.577, so sy is 1.732.
    const float tanHalf = std::tan(camera.fieldOfView * 3.14159265f / 360.0f);
    const float sy = camera.orthographic ? 1 / camera.orthographicSize : 1 / tanHalf, sx = sy / aspect_;
    const Vector3 axes[3] = {toCamera_ * Vector3{1, 0, 0}, toCamera_ * Vector3{0, 1, 0}, toCamera_ * Vector3{0, 0, 1}};
    const Vector3 shift = toCamera_ * Vector3{-eye_.x, -eye_.y, -eye_.z};
    // Rows of the view: x and y scaled by the projection, z kept for the perspective divide; clip z is 0
    // (no depth test) and w is 1 or the distance.
    float* m = worldToClip_.m;
    // Stored by columns, each the image of one world axis.
    for (int c = 0; c < 3; ++c) {
        m[c * 4 + 0] = axes[c].x * sx;
        m[c * 4 + 1] = axes[c].y * sy;
        m[c * 4 + 2] = 0;
        m[c * 4 + 3] = camera.orthographic ? 0 : axes[c].z;
    }
    m[12] = shift.x * sx, m[13] = shift.y * sy, m[14] = 0, m[15] = camera.orthographic ? 1 : shift.z;
}

float CameraProjection::HalfHeightAt(float z) const {
    // The lower bound on z avoids division by zero at the eye.
    return camera_.orthographic ? camera_.orthographicSize
                                : std::max(z, 1e-4f) * std::tan(camera_.fieldOfView * 3.14159265f / 360.0f);
}

Vector2 CameraProjection::ToPixels(Vector3 world) const {
    const Vector3 local = ToView(world);
    const float halfH = HalfHeightAt(local.z), halfW = halfH * aspect_;
    return {(local.x / halfW + 1) * 0.5f * size_.x, (local.y / halfH + 1) * 0.5f * size_.y};
}

} // namespace engine::render
