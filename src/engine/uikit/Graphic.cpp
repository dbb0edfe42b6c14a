/*
 * Keeps the mesh and material of a UI element up to date and answers pointer hits on it. Setters
 * only raise dirty flags; UpdateGeometry later does the work, running OnPopulateMesh, then the
 * active mesh effects on the same object, and handing the result to the CanvasRenderer. Effects
 * such as Shadow and Outline take the mesh apart into a triangle stream, add shifted copies and
 * put it back with the copies in front of the original in draw order. Raycast is independent of
 * the mesh: it tests the rectangle, then the filters up the hierarchy.
 */
#include "engine/uikit/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/CanvasRenderer.h"
#include "engine/uikit/RectTransform.h"

namespace engine::ui {

// One instance is shared by all graphics without a material, so a change to it shows on all of
// them.
const std::shared_ptr<Material>& Graphic::defaultMaterial() {
    static const auto material = std::make_shared<Material>("Default UI Material", "UI/Default");
    return material;
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    SetMaterialDirty();
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// A disabled canvas is passed over and the search goes on to its parents; null when none is found.
Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->sceneObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

void Graphic::OnCreate() {
    RectTransform::Of(sceneObject());
    // An existing renderer on the object is reused, so a second one is not added beside it.
    renderer_ = sceneObject()->GetComponent<CanvasRenderer>();
    if (!renderer_) renderer_ = sceneObject()->AddComponent<CanvasRenderer>();
    SetAllDirty();
}

bool Graphic::UpdateGeometry() {
    if (!renderer_) return false;
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    bool rebuilt = false;
    // The rectangle is compared with the one last built, so a resize needs no dirty mark from the
    // transform.
    if (verticesDirty_ || !(r == builtRect_) || NeedsRebuild()) {
        builtRect_ = r;
        scratch_.Clear();
        OnPopulateMesh(scratch_);
        // Effects run in component order, each on the output of the one before: an Outline after a
        // Shadow also outlines the shadow.
        for (auto& c : sceneObject()->components())
            if (auto* effect = dynamic_cast<BaseMeshEffect*>(c.get()); effect && effect->isActiveAndEnabled())
                effect->ModifyMesh(scratch_);
        renderer_->SetMesh(scratch_);
        verticesDirty_ = false;
        rebuilt = true;
    }
    // Comparing textures catches a mainTexture() that changed without SetMaterialDirty.
    if (materialDirty_ || renderer_->texture() != mainTexture()) {
        renderer_->SetMaterial(material(), mainTexture());
        materialDirty_ = false;
        rebuilt = true;
    }
    return rebuilt;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.AddQuad(rectTransform()->rect(), {0, 0, 1, 1}, Color32::From(color_));
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled() || !rectTransform()) return false;
    // The screen point is used as a world point at z 0, so the hit test takes the two spaces to
    // coincide.
    if (!rectTransform()->ContainsWorldPoint({screenPoint.x, screenPoint.y, 0})) return false;
    return IsRaycastLocationValid(screenPoint, eventCamera);
}

// Walks from this object to the root without stopping at a canvas. One refusal is final, and with
// no filters the point is accepted.
bool Graphic::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    for (Transform* t = transform(); t; t = t->parent())
        for (auto& c : t->sceneObject()->components()) {
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get());
            if (!filter) continue;
            // Disabled filters have no say; a filter that is not a Behaviour cannot be disabled
            // and counts.
            if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) continue;
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
    return true;
}

// ---- mesh effects ----

void BaseMeshEffect::MarkGraphic() {
    if (auto* g = sceneObject()->GetComponent<Graphic>()) g->SetVerticesDirty();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& stream, std::size_t start, std::size_t end, float x, float y) const {
    Color32 shade = Color32::From(effectColor);
    for (std::size_t i = start; i < end; ++i) {
        // Copied by value because push_back may reallocate the stream, which would leave a
        // reference dangling.
        UIVertex v = stream[i];
        v.position.x += x;
        v.position.y += y;
        Color32 c = shade;
        // Multiplies the two alphas, so a fading graphic takes its shadow along: 128 and 128 give
        // 64.
        if (useGraphicAlpha) c.a = static_cast<std::uint8_t>(c.a * v.color.a / 255);
        v.color = c;
        stream.push_back(v);
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    std::vector<UIVertex> original;
    vh.GetUIVertexStream(original);
    std::vector<UIVertex> out;
    // The stream now holds the original in its first half and the shadow in its second.
    ApplyShadow(original, 0, original.size(), effectDistance.x, effectDistance.y);
    // The shadow goes first so the original is drawn over it.
    out.assign(original.begin() + static_cast<long>(original.size() / 2), original.end());
    out.insert(out.end(), original.begin(), original.begin() + static_cast<long>(original.size() / 2));
    vh.Clear();
    vh.AddUIVertexTriangleStream(out);
}

void Outline::ModifyMesh(VertexHelper& vh) {
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    const std::size_t n = stream.size();
    const float dx = effectDistance.x, dy = effectDistance.y;
    // Each call reads the same first n vertices, so shadows are not shadowed again; the stream
    // ends at 5n, with the copies from n onwards.
    ApplyShadow(stream, 0, n, dx, dy);
    ApplyShadow(stream, 0, n, dx, -dy);
    ApplyShadow(stream, 0, n, -dx, dy);
    ApplyShadow(stream, 0, n, -dx, -dy);
    std::vector<UIVertex> out(stream.begin() + static_cast<long>(n), stream.end());
    out.insert(out.end(), stream.begin(), stream.begin() + static_cast<long>(n));
    vh.Clear();
    vh.AddUIVertexTriangleStream(out);
}

} // namespace engine::ui
