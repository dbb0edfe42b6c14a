/*
 * Both conversions go through camera space and share one measure, half the view's height at a
 * given distance, from which the aspect gives half the width. World to screen divides by these
 * halves and screen to world multiplies by them. The static lookups filter the list of cameras
 * down to those active and enabled.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/ScreenRenderer.h"

namespace engine {
namespace {
float HalfHeightAt(const Camera& c, float z) {
    if (c.orthographic) return c.orthographicSize;
    // Half the angle in radians: degrees * pi / 180 / 2. At 60 degrees and z 10 this is about
    // 5.77.
    return z * std::tan(c.fieldOfView * 3.14159265f / 360.0f);
}
} // namespace

Camera* Camera::main() {
    for (Camera* c : all())
        if (c->isMain && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* c : all())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Equal depths keep their order in all(), so the drawing order doesn't flicker between frames.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::Render() {
    if (auto* renderer = render::ScreenRenderer::current()) renderer->RenderCamera(*this);
}

float Camera::aspect() const {
    if (targetTexture) return static_cast<float>(targetTexture->width()) / static_cast<float>(targetTexture->height());
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 local = transform()->rotation().Inverse() * (world - transform()->position());
    float halfH = HalfHeightAt(*this, local.z);
    // A perspective view has no height at distance 0, so the point gets screen position 0, 0
    // instead of a division by zero.
    if (halfH == 0) return {0, 0, local.z};
    float halfW = halfH * aspect();
    // Maps -1..1 onto 0..size: with a half height of 5, local y 2.5 on a 1080 pixel screen gives
    // 1.5 * 0.5 * 1080 = 810.
    return {(local.x / halfW + 1) * 0.5f * static_cast<float>(Screen::width()),
            (local.y / halfH + 1) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float halfH = HalfHeightAt(*this, screen.z);
    float halfW = halfH * aspect();
    // At least 1, so a screen without size doesn't divide by zero.
    float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    Vector3 local{(screen.x / w * 2 - 1) * halfW, (screen.y / h * 2 - 1) * halfH, screen.z};
    return transform()->position() + transform()->rotation() * local;
}

} // namespace engine
