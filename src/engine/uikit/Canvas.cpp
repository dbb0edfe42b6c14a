/*
 * Holds the enabled canvases in one shared list and turns each root canvas into two flat lists,
 * one to draw and one to hit test. Update first fits the rectangle to the screen, because every
 * position taken afterwards depends on it, then walks the subtree once, passing alpha, raycast
 * blocking and clip rectangle down by value or pointer. The walk fills a scratch list that
 * replaces the kept one only when they differ. The hit list has no such comparison and is refilled
 * on each update.
 */
#include "engine/uikit/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/CanvasRenderer.h"
#include "engine/uikit/Graphic.h"
#include "engine/uikit/RectMask2D.h"
#include "engine/uikit/RectTransform.h"

namespace engine::ui {
namespace {
std::vector<Canvas*>& Registered() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// The search starts at the parent, so a canvas does not find itself. A disabled canvas above does
// not count, which makes the nested one a root for that time.
bool UnderAnotherCanvas(const Canvas* canvas) {
    for (Transform* t = canvas->transform()->parent(); t; t = t->parent())
        if (auto* c = t->sceneObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return true;
    return false;
}
} // namespace

std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registered())
        if (c->isActiveAndEnabled() && !UnderAnotherCanvas(c)) out.push_back(c);
    // Stable, so canvases of equal order stay in the order they were enabled and the later one
    // lies on top.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : AllCanvases()) c->Update();
}

void Canvas::OnCreate() {
    RectTransform::Of(sceneObject());
    Layout();
}
void Canvas::OnEnable() { Registered().push_back(this); }
void Canvas::OnDisable() { std::erase(Registered(), this); }

void Canvas::Layout() {
    auto* rt = RectTransform::Of(sceneObject());
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    auto* scaler = sceneObject()->GetComponent<CanvasScaler>();
    scaleFactor_ = scaler && scaler->enabled() ? scaler->ScaleFor(w, h) : 1.0f;
    // The size below is divided by this factor, so zero or less falls back to 1.
    if (scaleFactor_ <= 0) scaleFactor_ = 1;
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // On a 1600 by 1200 screen with factor 2 the rectangle is 800 by 600 units, and the local
    // scale of 2 stretches it back over all pixels. With the pivot in the middle, the position is
    // the screen centre.
    rt->SetSizeDelta({w / scaleFactor_, h / scaleFactor_});
    rt->SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
    rt->SetLocalRotation({});
    rt->SetPosition({w / 2, h / 2, 0});
}

bool Canvas::Update() {
    Layout();
    next_.clear();
    raycastGraphics_.clear();
    Gather(transform(), 1.0f, true, nullptr, next_);
    // Items compare by value and include the renderer's revision, so a new mesh or tint counts as
    // a change even when nothing moved.
    if (next_ == items_) return false;
    std::swap(items_, next_);
    return true;
}

void Canvas::Gather(Transform* node, float alpha, bool raycasts, const Rect* clip, std::vector<CanvasDrawItem>& out) {
    SceneObject* object = node->sceneObject();
    if (!object->activeInHierarchy()) return;
    Rect masked;
    if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->enabled()) {
        // Nested masks narrow each other. The pointer refers to this call's local, which outlives
        // the recursion into the children.
        masked = clip ? RectMask2D::Intersect(*clip, mask->screenRect()) : mask->screenRect();
        clip = &masked;
    }
    if (auto* group = object->GetComponent<CanvasGroup>(); group && group->enabled()) {
        alpha *= group->alpha();
        raycasts = raycasts && group->blocksRaycasts;
    }
    for (auto& c : object->components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->enabled()) continue;
        // Must come before the renderer is read, since the rebuild can change its indices and
        // revision. The hit list is filled before the empty mesh check, so a graphic that draws
        // nothing can still take hits.
        graphic->UpdateGeometry();
        if (raycasts && graphic->raycastTarget) raycastGraphics_.push_back(graphic);
        const CanvasRenderer* renderer = graphic->canvasRenderer();
        if (!renderer || renderer->indices().empty()) continue;
        Vector3 origin = node->TransformPoint({0, 0, 0});
        out.push_back({renderer, renderer->revision(), origin, node->TransformPoint({1, 0, 0}) - origin,
                       node->TransformPoint({0, 1, 0}) - origin, alpha, clip != nullptr, clip ? *clip : Rect{}});
    }
    // Children follow their parent and siblings keep their order, so later entries cover earlier
    // ones.
    for (std::size_t i = 0; i < node->childCount(); ++i) Gather(node->GetChild(i), alpha, raycasts, clip, out);
}

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blend in log space so that halving and doubling weigh the same.
    float logWidth = std::log2(screenWidth / referenceResolution.x);
    float logHeight = std::log2(screenHeight / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For a 1600 by 600 screen and an 800 by 600 reference the logs are 1 and 0. Match 0 gives 2,
    // match 1 gives 1, and 0.5 gives about 1.41.
    return std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
}

} // namespace engine::ui
