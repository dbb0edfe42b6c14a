// Where a camera puts world points on its target: the view (the camera's placement undone) and its
// orthographic or perspective projection onto a target of a given size in pixels.
#pragma once
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"

namespace engine::render {

class CameraProjection {
public:
    CameraProjection(const Camera& camera, Vector2 targetSize);
    // Camera space: x right, y up, z the distance in front of the camera.
    Vector3 ToView(Vector3 world) const { return toCamera_ * (world - eye_); }
    // Target pixels from the bottom-left.
    Vector2 ToPixels(Vector3 world) const;
    // World to clip space for the vertex stage; after the divide by w it lands where ToPixels does.
    const Matrix4x4& worldToClip() const { return worldToClip_; }

private:
    float HalfHeightAt(float z) const;

    const Camera& camera_;
    Vector2 size_;
    float aspect_;
    Quaternion toCamera_;
    Vector3 eye_;
    Matrix4x4 worldToClip_;
};

} // namespace engine::render
