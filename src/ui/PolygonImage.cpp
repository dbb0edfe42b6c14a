/*
 * Draws a fan of triangles from the pivot to neighbouring corners and tests pointer hits against
 * the same fan, so the shape seen and the shape hit agree. Both paths get their points from
 * Corner, which reads the weights and the current rectangle at each call. With two corners or
 * fewer there is no area to draw, and both paths fall back to the plain graphic.
 */
#include "ui/PolygonImage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/uikit/RectTransform.h"
#include "engine/uikit/RectTransformUtility.h"

namespace halvor {

using engine::Vector2;

namespace {
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
} // namespace

void PolygonImage::SetTexture(std::shared_ptr<engine::Texture> t) {
    // Setting the same texture again returns early, so it triggers no rebuild.
    if (t == m_Texture) return;
    m_Texture = std::move(t);
    SetVerticesDirty();
    SetMaterialDirty();
}

std::shared_ptr<engine::Texture> PolygonImage::mainTexture() const {
    if (m_Texture) return m_Texture;
    // The image's own texture wins, then the material's _MainTex, then plain white, which leaves
    // the vertex colour to show alone.
    if (auto& m = material(); m && m->GetTexture("_MainTex")) return m->GetTexture("_MainTex");
    return engine::Texture::whiteTexture();
}

void PolygonImage::SetEdgeWeights(const std::vector<std::string>& data) {
    if (data.empty()) return;
    const std::size_t n = std::min(data.size(), edgeWeights.m_Weights.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& s = data[i];
        float value = 0;
        auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
        // The whole string must be a number: "0.5" is stored, while "0.5x" stops early and leaves
        // the slot unchanged.
        if (error == std::errc() && end == s.data() + s.size()) edgeWeights.m_Weights[i] = value;
    }
}

Vector2 PolygonImage::Corner(int k) const {
    const auto& w = edgeWeights.m_Weights;
    const double angle = (2 * std::numbers::pi * k / static_cast<double>(w.size())) + std::numbers::pi / 2;
    engine::Rect r = rectTransform() ? rectTransform()->rect() : engine::Rect{};
    // With four weights of 1 on a 200 by 100 rectangle the reach is 50, so corner 0 is (0, 50) and
    // corner 1 is (-50, 0).
    const float reach = w[static_cast<std::size_t>(k)] * 0.5f * std::min(r.width, r.height);
    return {static_cast<float>(std::cos(angle)) * reach, static_cast<float>(std::sin(angle)) * reach};
}

void PolygonImage::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    const int c = edgeWeights.EdgeCount();
    if (c <= 2) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    vh.Clear();
    const engine::ui::Color32 colour = engine::ui::Color32::From(color());
    for (int i = 0; i < c; ++i) {
        // The modulo closes the polygon by joining the last corner to corner 0.
        const Vector2 next = Corner((i + 1) % c), here = Corner(i);
        // Vertices are not shared between triangles, because a corner carries texture coordinate
        // (1, 0) in one triangle and (0, 1) in its neighbour.
        vh.AddVert({0, 0, 0}, colour, {0, 0});
        vh.AddVert({next.x, next.y, 0}, colour, {0, 1});
        vh.AddVert({here.x, here.y, 0}, colour, {1, 0});
        vh.AddTriangle(3 * i, 3 * i + 1, 3 * i + 2);
    }
}

// Solves p - a = u(c - a) + v(b - a). For a (0, 0), b (0, 50), c (50, 0) and p (10, 10), u and v
// are both 0.2, so p is inside.
bool PolygonImage::InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const Vector2 e0 = c - a, e1 = b - a, e2 = p - a;
    const float d00 = Dot(e0, e0), d01 = Dot(e0, e1), d02 = Dot(e0, e2), d11 = Dot(e1, e1), d12 = Dot(e1, e2);
    const float det = d00 * d11 - d01 * d01;
    if (det == 0) return false; // a collapsed corner covers nothing
    const float inv = 1 / det, u = (d11 * d02 - d01 * d12) * inv, v = (d00 * d12 - d01 * d02) * inv;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1 && u + v <= 1;
}

bool PolygonImage::IsRaycastLocationValid(Vector2 screenPoint, const engine::Camera* eventCamera) const {
    if (!raycastTarget || !edgeWeights.hasWeights || !rectTransform()) return false;
    const int c = edgeWeights.EdgeCount();
    if (c <= 2) return Graphic::IsRaycastLocationValid(screenPoint, eventCamera);
    auto local = engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rectTransform(), screenPoint,
                                                                                      eventCamera);
    if (!local) return false;
    bool inside = false;
    for (int i = 0; i < c && !inside; ++i) inside = InTriangle(*local, {0, 0}, Corner((i + 1) % c), Corner(i));
    // Filters above (a scroll area's mask) still have their say.
    return inside && Graphic::IsRaycastLocationValid(screenPoint, eventCamera);
}

} // namespace halvor
