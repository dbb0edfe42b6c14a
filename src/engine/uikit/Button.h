// Interactive widgets. A Selectable tints its target graphic's renderer for its state (normal, highlighted,
// pressed, disabled); a Button calls onClick when clicked; a Slider holds a value between a minimum
// and a maximum, shows it by stretching its fill rectangle and follows presses and drags along it.
#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"
#include "engine/uikit/EventData.h"

namespace engine::ui {

class Graphic;
class RectTransform;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Tinted by state; the graphic on this object unless set.
    Graphic* targetGraphic = nullptr;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, and no enclosing group refuses interaction.
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData&) override {}

protected:
    void OnCreate() override;
    void OnEnable() override { ApplyTint(); }
    void ApplyTint();

private:
    bool interactable_ = true;
    bool down_ = false, inside_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    MulticastDelegate<void()> onClick;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
};

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value() const { return value_; }
    void SetValue(float v); // clamped, rounded for whole numbers; calls onValueChanged when it moved
    // Sets the value without calling onValueChanged.
    void SetValueWithoutNotify(float v);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    // Stretched from the start to the value; placed at the value.
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    // Templates name the two rectangles by their path below the slider.
    void SetFillRectPath(const std::string& path) { fillPath_ = path; }
    void SetHandleRectPath(const std::string& path) { handlePath_ = path; }
    const std::string& fillRectPath() const { return fillPath_; }
    const std::string& handleRectPath() const { return handlePath_; }
    MulticastDelegate<void(float)> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(Vector2 screen);

    float value_ = 0, minValue_ = 0, maxValue_ = 1;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    std::string fillPath_, handlePath_;
};

} // namespace engine::ui
