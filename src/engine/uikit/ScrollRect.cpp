/*
 * Moves a content rectangle by its anchored position in answer to drags, the wheel, inertia and
 * code. Limits are worked out in the viewport's space: the bounds of view and content give an
 * offset back to the nearest end, which dragging softens, clamping applies at once and the late
 * frame springs towards. Drags and the wheel set positions directly, while the late frame glides
 * after a release and measures the drag speed that feeds the glide. Moves pass through one report
 * step that calls listeners only when position or size differs from the last report.
 */
#include "engine/uikit/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/RectTransformUtility.h"

namespace engine::ui {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards target that never overshoots it.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime, x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target, temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True once the result has reached or crossed the target from the side it started on; it then
    // stops there with no speed left.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}

// Dragging past an end moves the content less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // In a view of 200, a pull of 100 yields (1 - 1 / 1.275) * 200, about 43. The result
    // approaches the view size but never reaches it, and keeps the sign of the pull.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

} // namespace

void ScrollRect::OnCreate() {
    // Rectangles set before creation win over the paths.
    if (!content_) SetContent(RectTransform::AtPath(*transform(), contentPath_));
    if (!viewport_) viewport_ = RectTransform::AtPath(*transform(), viewportPath_);
}

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
    // Forces the next report even if the new content has the same position and size as the old.
    reported_ = false;
}

RectTransform* ScrollRect::viewport() const {
    return viewport_ ? viewport_ : dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* view = viewport();
    if (!view) return {};
    Rect r = view->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* view = viewport();
    if (!content_ || !view) return {};
    Bounds b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vector3& corner : content_->GetWorldCorners()) {
        Vector3 p = view->InverseTransformPoint(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    Bounds v = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        // Content 100 high in a view of 300 leaves 200 extra: with pivot y 1 it all goes below, so
        // short content rests at the top; with 0.5 it is split evenly.
        float extra = (At(v.max, axis) - At(v.min, axis)) - (At(b.max, axis) - At(b.min, axis));
        if (extra <= 0) continue;
        float pivot = At(content_->pivot(), axis);
        At(b.min, axis) -= extra * pivot;
        At(b.max, axis) += extra * (1 - pivot);
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted || !content_) return offset;
    Bounds v = ViewBounds(), c = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float lo = At(c.min, axis) + At(delta, axis), hi = At(c.max, axis) + At(delta, axis);
        // Content is never smaller than the view here, so closing a gap at one end cannot open one
        // at the other. A view starting at 0 with content starting at 10 gives -10.
        if (lo > At(v.min, axis))
            At(offset, axis) = At(v.min, axis) - lo;
        else if (hi < At(v.max, axis))
            At(offset, axis) = At(v.max, axis) - hi;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!content_) return 0;
    Bounds v = ViewBounds(), c = ContentBounds();
    float hidden = (At(c.max, axis) - At(c.min, axis)) - (At(v.max, axis) - At(v.min, axis));
    // Nothing to scroll, so dividing by the hidden length would be meaningless; the answer is just
    // one end or the other.
    if (hidden <= 0.001f) return At(v.min, axis) > At(c.min, axis) ? 1.0f : 0.0f;
    // Content of 500 in a view of 200 hides 300; with 150 of it below the view's lower edge the
    // result is 0.5.
    return (At(v.min, axis) - At(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!content_) return;
    Bounds v = ViewBounds(), c = ContentBounds();
    float hidden = (At(c.max, axis) - At(c.min, axis)) - (At(v.max, axis) - At(v.min, axis));
    // The value is not limited to 0..1, and this path ignores the horizontal and vertical
    // switches, unlike SetContentPosition.
    float wantedMin = At(v.min, axis) - value * hidden;
    float delta = wantedMin - At(c.min, axis);
    if (std::fabs(delta) <= 0.0001f) return;
    Vector2 p = content_->anchoredPosition();
    At(p, axis) += delta;
    content_->SetAnchoredPosition(p);
    ReportIfMoved();
}

Vector2 ScrollRect::contentPosition() const { return content_ ? content_->anchoredPosition() : Vector2{}; }

void ScrollRect::SetContentPosition(Vector2 position) {
    if (!content_) return;
    Vector2 p = content_->anchoredPosition();
    if (horizontal) p.x = position.x;
    if (vertical) p.y = position.y;
    if (p == content_->anchoredPosition()) return;
    content_->SetAnchoredPosition(p);
    ReportIfMoved();
}

void ScrollRect::ReportIfMoved() {
    if (!content_) return;
    Vector2 position = content_->anchoredPosition(), size = content_->size();
    // Size counts as well as position, because resized content changes the normalised position
    // without moving.
    if (reported_ && position == reportedPosition_ && size == reportedSize_) return;
    // Recorded before the listeners run, so one that moves the content again is compared with this
    // state and does not repeat the same report.
    reported_ = true;
    reportedPosition_ = position;
    reportedSize_ = size;
    onValueChanged(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_ || !viewport()) return;
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport(), e.position, nullptr);
    if (!local) return;
    pointerStart_ = *local;
    contentStart_ = contentPosition();
    // Pressing on gliding content stops it.
    velocity_ = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content_) return;
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport(), e.position, nullptr);
    if (!local) return;
    // Measured from where the drag began, not from the last event, so the softening below does not
    // build up from one event to the next.
    Vector2 position = contentStart_ + (*local - pointerStart_);
    Vector2 offset = CalculateOffset(position - contentPosition());
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        Bounds v = ViewBounds();
        // The position now sits exactly at the end; part of the pull is given back. Pulled 100
        // past the end of a view of 200, the offset is -100 and the content ends up about 43 past
        // it.
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0)
                At(position, axis) -= RubberDelta(At(offset, axis), At(v.max, axis) - At(v.min, axis));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    Vector2 delta = e.scrollDelta;
    delta.y = -delta.y; // the wheel turned away from the player shows what is above
    if (vertical && !horizontal) {
        // An area that scrolls one way takes whichever wheel axis moved more, so a sideways wheel
        // still scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = contentPosition() + delta * scrollSensitivity;
    // Elastic content may pass its end here; the late frame brings it back.
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - contentPosition());
    SetContentPosition(position);
}

void ScrollRect::OnLateFrame() {
    if (!content_) return;
    // Unscaled time keeps the content gliding and springing back while game time is slowed or
    // paused.
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        Vector2 offset = CalculateOffset({});
        if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
            Vector2 position = contentPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = At(velocity_, axis);
                if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                    // The target is the nearest end, found anew each frame, so it follows content
                    // that changes size during the spring.
                    At(position, axis) =
                        SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                } else if (inertia) {
                    // The power makes the glide independent of frame rate: at 0.135, a speed of
                    // 1000 is 135 after one second, however many frames that took.
                    speed *= std::pow(decelerationRate, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    At(position, axis) += speed * dt;
                } else {
                    speed = 0;
                }
            }
            // A glide may have carried the content past an end in this very frame.
            if (movementType == MovementType::Clamped)
                position = position + CalculateOffset(position - contentPosition());
            SetContentPosition(position);
        }
        if (dragging_ && inertia) {
            Vector2 measured = (contentPosition() - previousPosition_) * (1 / dt);
            // Blending evens out jerky pointer moves: a frame of 0.02 s takes a fifth of the new
            // speed. Holding still before letting go lets the speed die away, so no glide follows.
            float blend = std::min(1.0f, dt * 10);
            velocity_ = velocity_ + (measured - velocity_) * blend;
        }
    }
    // Stored after the speed is measured, so the next frame sees the moves made in between.
    previousPosition_ = contentPosition();
    // Moves made by others (code that places the content itself) are reported here.
    ReportIfMoved();
}

void ScrollRect::OnDisable() {
    // A drag cut short by disabling must not resume, nor its speed carry on, when the area is
    // enabled again.
    dragging_ = false;
    velocity_ = {};
}

} // namespace engine::ui
