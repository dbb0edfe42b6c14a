#include "engine/uikit/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/CanvasRenderer.h"
#include "engine/uikit/Graphic.h"
#include "engine/uikit/RectTransform.h"

namespace engine::ui {

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = sceneObject()->GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* g = t->sceneObject()->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

void Selectable::ApplyTint() {
    if (!targetGraphic || !targetGraphic->canvasRenderer()) return;
    Color tint = !IsInteractable() ? disabledColor : down_ ? pressedColor : inside_ ? highlightedColor : normalColor;
    targetGraphic->canvasRenderer()->SetColor(tint);
}

void Selectable::OnPointerDown(PointerEventData&) {
    down_ = true;
    ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
    down_ = false;
    ApplyTint();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick();
}
void Button::OnSubmit(BaseEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick();
}

// ---- Slider ----

void Slider::OnCreate() {
    Selectable::OnCreate();
    if (!fillRect) fillRect = RectTransform::AtPath(*transform(), fillPath_);
    if (!handleRect) handleRect = RectTransform::AtPath(*transform(), handlePath_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    return maxValue_ == minValue_ ? 0.0f : std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * v); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    bool moved = v != value_;
    value_ = v;
    UpdateVisuals();
    if (moved && notify) onValueChanged(v);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}
void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    auto along = [axis](Vector2 v, float value) {
        if (axis == 0)
            v.x = value;
        else
            v.y = value;
        return v;
    };
    if (fillRect) {
        Vector2 lo = fillRect->anchorMin(), hi = fillRect->anchorMax();
        if (reversed)
            lo = along(lo, 1 - n), hi = along(hi, 1);
        else
            lo = along(lo, 0), hi = along(hi, n);
        fillRect->SetAnchorMin(lo);
        fillRect->SetAnchorMax(hi);
    }
    if (handleRect) {
        float at = reversed ? 1 - n : n;
        handleRect->SetAnchorMin(along(handleRect->anchorMin(), at));
        handleRect->SetAnchorMax(along(handleRect->anchorMax(), at));
    }
}

void Slider::FollowPointer(Vector2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Vector3 local = rt->InverseTransformPoint({screen.x, screen.y, 0});
    Rect r = rt->rect();
    const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float span = vertical ? r.height : r.width;
    if (span <= 0) return;
    float t = vertical ? (local.y - r.y) / span : (local.x - r.x) / span;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FollowPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

} // namespace engine::ui
