/*
 * Forwards pointer events to script callbacks and times long taps with a per-frame routine. A
 * press starts the timer, which polls StillDown and calls LongTapElapsed once its time is used up.
 * In the full listener, flags set by presses, drags and long taps decide whether a later click is
 * passed on.
 */
#include "ui/UGUIEventListener.h"

#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace halvor {

using engine::ui::BaseEventData;
using engine::ui::PointerEventData;

namespace {
// An existing listener is reused, so repeated calls for one object share its callbacks.
template <class L> L* GetOrAdd(engine::SceneObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<L>()) return l;
    return go->AddComponent<L>();
}
} // namespace

// ---- long-tap timer ----

void LongTapTimer::RestartLongTap(engine::Behaviour& owner, float time, const PointerEventData& press) {
    // Stopping first keeps one timer per listener.
    StopLongTap(owner);
    _longTapRoutine = owner.StartRoutine(Run(time, press));
}

void LongTapTimer::StopLongTap(engine::Behaviour& owner) {
    if (_longTapRoutine) owner.StopRoutine(_longTapRoutine);
    _longTapRoutine = {};
}

// The press is taken by value because the routine outlives the event call. With t = 0.5 and a step
// of 0.25, t goes 0.25, then 0, and the tap fires after two frame waits. A press that ends with
// time left leaves t above zero, and nothing fires.
engine::Routine LongTapTimer::Run(float t, PointerEventData press) {
    while (t > 0 && StillDown()) {
        t -= engine::Time::fixedDeltaTime();
        co_await engine::NextFrame{};
    }
    // Cleared before the callback, so a restart from inside it does not stop the routine that is
    // running.
    _longTapRoutine = {};
    if (t <= 0) LongTapElapsed(press);
}

// ---- UGUIEventListener ----

UGUIEventListener* UGUIEventListener::Get(engine::SceneObject* go) { return GetOrAdd<UGUIEventListener>(go); }

void UGUIEventListener::OnPointerDown(PointerEventData& e) {
    // Reset here rather than on release, so a click that follows a long tap's release is still
    // suppressed.
    _isInLongTap = false;
    _isDown = true;
    if (onDown) onDown(sceneObject(), &e);
    if (onLongTap && LongTapTime > 0) RestartLongTap(*this, LongTapTime, e);
}

void UGUIEventListener::OnPointerUp(PointerEventData& e) {
    StopLongTap(*this);
    if (onUp) onUp(sceneObject(), &e);
    // Cleared after the callback, so onUp still sees isDown() as true.
    _isDown = false;
}

void UGUIEventListener::OnPointerClick(PointerEventData&) {
    if (_isInDrag || _isInLongTap) return;
    if (onClick) onClick(sceneObject());
}

void UGUIEventListener::OnPointerEnter(PointerEventData& e) {
    if (onEnter) onEnter(sceneObject(), &e);
}

void UGUIEventListener::OnPointerExit(PointerEventData& e) {
    if (onExit) onExit(sceneObject(), &e);
    _isDown = false;
}

void UGUIEventListener::OnBeginDrag(PointerEventData& e) {
    _isInDrag = true;
    if (onDragBegin) onDragBegin(sceneObject(), &e);
}

void UGUIEventListener::OnDrag(PointerEventData& e) {
    if (onDrag) onDrag(sceneObject(), &e);
}

void UGUIEventListener::OnEndDrag(PointerEventData& e) {
    _isInDrag = false;
    if (onDragEnd) onDragEnd(sceneObject(), &e);
}

void UGUIEventListener::OnScroll(PointerEventData& e) {
    if (onScroll) onScroll(sceneObject(), &e);
}
void UGUIEventListener::OnSelect(BaseEventData&) {
    if (onSelect) onSelect(sceneObject());
}
void UGUIEventListener::OnUpdateSelected(BaseEventData&) {
    if (onUpdateSelect) onUpdateSelect(sceneObject());
}
void UGUIEventListener::OnSubmit(BaseEventData&) {
    if (onSubmit) onSubmit(sceneObject());
}

void UGUIEventListener::LongTapElapsed(PointerEventData& press) {
    // Without a callback the flag stays unset and the click still goes through.
    if (!onLongTap) return;
    _isInLongTap = true;
    onLongTap(sceneObject(), &press);
}

void UGUIEventListener::OnDestroy() {
    onClick = {};
    onDown = onDrag = onDragBegin = onDragEnd = onEnter = onExit = onScroll = {};
    onSelect = onUpdateSelect = onSubmit = {};
    onUp = onLongTap = {};
}

// ---- UGUIClickListener ----

UGUIClickListener* UGUIClickListener::Get(engine::SceneObject* go) { return GetOrAdd<UGUIClickListener>(go); }

void UGUIClickListener::OnPointerClick(PointerEventData& e) {
    if (onClick) onClick(sceneObject(), &e);
}

// ---- UGUILongTapListener ----

UGUILongTapListener* UGUILongTapListener::Get(engine::SceneObject* go) { return GetOrAdd<UGUILongTapListener>(go); }

void UGUILongTapListener::OnPointerDown(PointerEventData& e) {
    _isDown = true;
    if (onLongTap && LongTapTime > 0) RestartLongTap(*this, LongTapTime, e);
}

// The timer is not stopped here; it sees the release at its next check.
void UGUILongTapListener::OnPointerUp(PointerEventData&) { _isDown = false; }

void UGUILongTapListener::LongTapElapsed(PointerEventData& press) {
    if (onLongTap) onLongTap(sceneObject(), &press);
}

} // namespace halvor
