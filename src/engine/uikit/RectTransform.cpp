/*
 * Derives a rectangle's size and placement from its anchors, pivot, size delta and parent
 * rectangle. Only the local position is stored, in the base transform; the anchored position is
 * that minus a reference point computed on demand. A change of anchors, pivot or size can
 * therefore shift the reference points of this rectangle or those below, so those setters go
 * through one helper that restores the anchored positions afterwards.
 */
#include "engine/uikit/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine::ui {
namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// Descends through plain transforms too, so a rectangle beneath a non-rectangle is still
// collected.
void CollectBelow(Transform* t, std::vector<RectTransform*>& out) {
    for (std::size_t i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        if (auto* rt = dynamic_cast<RectTransform*>(child)) out.push_back(rt);
        CollectBelow(child, out);
    }
}
} // namespace

RectTransform* RectTransform::Of(SceneObject* object) {
    if (!object) return nullptr;
    // Every scene object has a transform: read from it first, so the cast below needs no null case.
    // A plain position becomes the anchored position, as if the rectangle had been there from the start.
    Transform* current = object->transform();
    const Vector3 p = current->localPosition();
    if (auto* rt = dynamic_cast<RectTransform*>(current)) return rt;
    RectTransform* rt = object->UseTransform<RectTransform>();
    rt->SetAnchoredPosition({p.x, p.y});
    return rt;
}

RectTransform* RectTransform::AtPath(const Transform& root, const std::string& path) {
    Transform* t = path.empty() ? nullptr : root.Find(path);
    return t ? Of(t->sceneObject()) : nullptr;
}

// Under a parent that is no rectangle this is all zeros: the anchors then add nothing and the size
// is just the size delta.
Rect RectTransform::ParentRect() const {
    auto* parentRect = dynamic_cast<const RectTransform*>(parent());
    return parentRect ? parentRect->rect() : Rect{};
}

// With a parent spanning x -100..100, anchors 0 and 1 and pivot 0.25, the point lies at -100 + 200
// * 0.25 = -50.
Vector2 RectTransform::ReferencePoint() const {
    Rect p = ParentRect();
    Vector2 t = Lerp(anchorMin_, anchorMax_, pivot_);
    return {p.x + p.width * t.x, p.y + p.height * t.y};
}

Rect RectTransform::rect() const {
    Rect p = ParentRect();
    float w = (anchorMax_.x - anchorMin_.x) * p.width + sizeDelta_.x;
    float h = (anchorMax_.y - anchorMin_.y) * p.height + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = localPosition();
    Vector2 ref = ReferencePoint();
    return {p.x - ref.x, p.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Vector2 ref = ReferencePoint();
    SetLocalPosition({ref.x + v.x, ref.y + v.y, localPosition().z});
}

template <class F> void RectTransform::ChangeKeepingPositions(F&& change) {
    std::vector<RectTransform*> affected{this};
    CollectBelow(this, affected);
    std::vector<Vector2> kept;
    kept.reserve(affected.size());
    // Must be read before the change, since each value depends on the reference point that the
    // change may move.
    for (auto* rt : affected) kept.push_back(rt->anchoredPosition());
    change();
    for (std::size_t i = 0; i < affected.size(); ++i) {
        Vector2 ref = affected[i]->ReferencePoint();
        affected[i]->SetLocalPosition({ref.x + kept[i].x, ref.y + kept[i].y, affected[i]->localPosition().z});
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    ChangeKeepingPositions([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    ChangeKeepingPositions([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    ChangeKeepingPositions([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    ChangeKeepingPositions([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect p = ParentRect();
    Vector2 d = sizeDelta_;
    // To be 150 wide while stretched over a parent of 200, the delta becomes -50. It holds for the
    // parent's present size only.
    if (axis == 0)
        d.x = size - (anchorMax_.x - anchorMin_.x) * p.width;
    else
        d.y = size - (anchorMax_.y - anchorMin_.y) * p.height;
    SetSizeDelta(d);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    Vector3 local = InverseTransformPoint(world);
    Rect r = rect();
    // Local z is ignored, which is what projects the point onto the plane; points on the edges
    // count as inside.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

} // namespace engine::ui
