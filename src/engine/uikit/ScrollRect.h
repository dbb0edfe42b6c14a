// A scroll area: a content rectangle moved inside a viewport rectangle (the area's own unless one is
// set) by drags and the scroll wheel, with inertia after a release and an elastic (or clamped) pull
// back when the content goes past its ends. Reports every move of the content as its normalised
// position: 0..1 over the scrollable range per axis, 0 at the left and at the bottom.
#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"
#include "engine/resources/Sprite.h"
#include "engine/uikit/EventData.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return content_; }
    void SetContent(RectTransform* content);
    // The visible window: the set viewport, else the area's own rectangle.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    // Templates name both rectangles by their path below the area, found when it is created.
    const std::string& contentPath() const { return contentPath_; }
    void SetContentPath(const std::string& path) { contentPath_ = path; }
    const std::string& viewportPath() const { return viewportPath_; }
    void SetViewportPath(const std::string& path) { viewportPath_ = path; }

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back (elastic).
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed left after one second of gliding.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p) {
        SetNormalizedPosition(p.x, 0);
        SetNormalizedPosition(p.y, 1);
    }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    // Told the normalised position whenever the content moved or changed size.
    MulticastDelegate<void(Vector2)> onValueChanged;
    bool dragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    Bounds ViewBounds() const;
    // The content in the viewport's space, grown to the viewport's size about its pivot when smaller.
    Bounds ContentBounds() const;
    // How far the content, moved by delta, must go back to sit inside the view (0 where it does).
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    Vector2 contentPosition() const;
    // Moves the content on the enabled axes and reports the move.
    void SetContentPosition(Vector2 position);
    void ReportIfMoved();

    RectTransform* content_ = nullptr;
    RectTransform* viewport_ = nullptr;
    std::string contentPath_, viewportPath_;
    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStart_{}, contentStart_{}, previousPosition_{};
    Vector2 reportedPosition_{}, reportedSize_{};
    bool reported_ = false;
};

} // namespace engine::ui
