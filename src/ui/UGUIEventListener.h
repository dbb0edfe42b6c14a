// Listener components that turn the UI's pointer events into script callbacks, each given the object
// that carries the listener: the full set with a long tap (UGUIEventListener), clicks only
// (UGUIClickListener) and long taps only (UGUILongTapListener). The long-tap timer counts the fixed
// step once per frame, whatever the frame lasted.
#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"
#include "engine/uikit/EventData.h"

namespace halvor {

using VoidDelegate = engine::Delegate<void(engine::SceneObject*)>;
using PointerDelegate = engine::Delegate<void(engine::SceneObject*, engine::ui::PointerEventData*)>;

// The timer both long-tap listeners share: counts LongTapTime down by the fixed step per frame while
// the press lasts, then fires.
class LongTapTimer {
protected:
    // Stops a running timer and starts a new one for this press.
    void RestartLongTap(engine::Behaviour& owner, float time, const engine::ui::PointerEventData& press);
    void StopLongTap(engine::Behaviour& owner);
    // Called when the timer ran out while still pressed.
    virtual void LongTapElapsed(engine::ui::PointerEventData& press) = 0;
    virtual bool StillDown() const = 0;
    virtual ~LongTapTimer() = default;

    engine::RoutineHandle _longTapRoutine;

private:
    engine::Routine Run(float t, engine::ui::PointerEventData press);
};

class UGUIEventListener : public engine::Behaviour,
                          LongTapTimer,
                          public engine::ui::IPointerClickHandler,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler,
                          public engine::ui::IPointerEnterHandler,
                          public engine::ui::IPointerExitHandler,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IEndDragHandler,
                          public engine::ui::IScrollHandler,
                          public engine::ui::ISelectHandler,
                          public engine::ui::IUpdateSelectedHandler,
                          public engine::ui::ISubmitHandler {
public:
    static UGUIEventListener* Get(engine::SceneObject* go);

    VoidDelegate onClick;
    PointerDelegate onDown, onDrag, onDragBegin, onDragEnd, onEnter, onExit, onScroll;
    VoidDelegate onSelect, onUpdateSelect, onSubmit;
    PointerDelegate onUp;
    PointerDelegate onLongTap;
    float LongTapTime = 0.5f;

    void SetLongTapTime(float time) { LongTapTime = time; }
    bool isDown() const { return _isDown; }
    bool isInDrag() const { return _isInDrag; }
    bool isInLongTap() const { return _isInLongTap; }
    bool longTapRunning() const { return static_cast<bool>(_longTapRoutine); }

    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnScroll(engine::ui::PointerEventData& e) override;
    void OnSelect(engine::ui::BaseEventData& e) override;
    void OnUpdateSelected(engine::ui::BaseEventData& e) override;
    void OnSubmit(engine::ui::BaseEventData& e) override;

protected:
    void OnDestroy() override;
    void LongTapElapsed(engine::ui::PointerEventData& press) override;
    bool StillDown() const override { return _isDown; }

private:
    bool _isDown = false;
    bool _isInDrag = false;
    bool _isInLongTap = false;
};

class UGUIClickListener : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    static UGUIClickListener* Get(engine::SceneObject* go);
    PointerDelegate onClick;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

protected:
    void OnDestroy() override { onClick = {}; }
};

class UGUILongTapListener : public engine::Behaviour,
                            LongTapTimer,
                            public engine::ui::IPointerDownHandler,
                            public engine::ui::IPointerUpHandler {
public:
    static UGUILongTapListener* Get(engine::SceneObject* go);
    PointerDelegate onLongTap;
    float LongTapTime = 0; // 0: no long tap
    void SetLongTapTime(float time) { LongTapTime = time; }
    bool isDown() const { return _isDown; }

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

protected:
    void OnDestroy() override { onLongTap = {}; }
    void LongTapElapsed(engine::ui::PointerEventData& press) override;
    bool StillDown() const override { return _isDown; }

private:
    bool _isDown = false;
};

} // namespace halvor
