/*
 * Turns raw pointer input into handler calls, with one pointer record carrying the state from
 * press to release. Each input first drops destroyed objects from that record and ray casts the
 * new position. A press chooses the press and drag receivers, moves feed the drag, and the release
 * settles click and drag end before clearing them. Handlers may destroy objects, so Track keeps
 * weak references beside the raw pointers and ForgetDestroyed checks against them. Selection is
 * held apart from the pointer, also weakly, and receives submit and per-frame updates.
 */
#include "engine/uikit/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Time.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/Graphic.h"

namespace engine::ui {
namespace {
// Kept in the order of enabling. The last one is current, and disabling it hands the role back to
// the one enabled before it.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Handler interfaces are unrelated to Component, so the cast goes across the complete object. A
// null start or no handler gives null.
template <class H> SceneObject* HandlerObject(SceneObject* from) {
    H* h = EventSystem::GetEventHandler<H>(from);
    auto* c = dynamic_cast<Component*>(h);
    return c ? c->sceneObject() : nullptr;
}

// Every enabled receiver of the event on the nearest object, from `target` up, that has one.
template <class H, class F> void Send(SceneObject* target, F&& call) {
    SceneObject* receiver = HandlerObject<H>(target);
    if (!receiver) return;
    // Collected before any call, so a handler that adds or removes components does not disturb the
    // loop over them.
    std::vector<H*> handlers;
    for (auto& c : receiver->components())
        if (auto* h = dynamic_cast<H*>(c.get())) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || b->isActiveAndEnabled()) handlers.push_back(h);
        }
    for (H* h : handlers) call(*h);
}
} // namespace

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().back(); }

void EventSystem::OnEnable() { Systems().push_back(this); }
void EventSystem::OnDisable() { std::erase(Systems(), this); }

void EventSystem::OnFrame() {
    if (SceneObject* selected = currentSelectedGameObject()) {
        BaseEventData data(this);
        data.selectedObject = selected;
        Send<IUpdateSelectedHandler>(selected, [&](auto& h) { h.OnUpdateSelected(data); });
    }
}

RaycastResult EventSystem::RaycastAll(Vector2 screenPosition) const {
    auto canvases = Canvas::AllCanvases();
    // Both loops run backwards through drawing order, so the first hit is the one drawn on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->Update(); // hits follow the layout of this moment, not of the last drawn frame
        const auto& graphics = (*it)->raycastGraphics();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->Raycast(screenPosition, nullptr)) return {(*g)->sceneObject(), screenPosition};
    }
    return {};
}

SceneObject* EventSystem::currentSelectedGameObject() const {
    auto s = selected_.lock();
    // An object can be marked destroyed while something still holds it, so a successful lock alone
    // is not enough.
    return s && !s->destroyed() ? s.get() : nullptr;
}

void EventSystem::SetSelectedGameObject(SceneObject* selected) {
    SceneObject* old = currentSelectedGameObject();
    if (old == selected) return;
    BaseEventData data(this);
    // The old object is still the current selection while it is told, and the event's selected
    // object is null. By the time OnSelect runs, both name the new object.
    if (old) Send<IDeselectHandler>(old, [&](auto& h) { h.OnDeselect(data); });
    selected_ = selected ? selected->Weak() : std::weak_ptr<SceneObject>{};
    data.selectedObject = selected;
    if (selected) Send<ISelectHandler>(selected, [&](auto& h) { h.OnSelect(data); });
}

void EventSystem::ForgetDestroyed() {
    auto check = [](std::weak_ptr<SceneObject>& weak, SceneObject*& raw) {
        auto alive = weak.lock();
        // A pointer survives only if it equals the live object that Track last recorded. The weak
        // reference is tested first, so a dangling raw pointer is compared but not followed.
        if (!alive || alive->destroyed() || alive.get() != raw) raw = nullptr;
    };
    check(enter_, pointer_.pointerEnter);
    check(press_, pointer_.pointerPress);
    check(rawPress_, pointer_.rawPointerPress);
    check(drag_, pointer_.pointerDrag);
}

void EventSystem::Track() {
    auto weak = [](SceneObject* o) { return o ? o->Weak() : std::weak_ptr<SceneObject>{}; };
    enter_ = weak(pointer_.pointerEnter);
    press_ = weak(pointer_.pointerPress);
    rawPress_ = weak(pointer_.rawPointerPress);
    drag_ = weak(pointer_.pointerDrag);
}

void EventSystem::MovePointer(Vector2 p) {
    ForgetDestroyed();
    // Taken before the position is overwritten: from (10, 10) to (14, 7) the delta is (4, -3).
    pointer_.delta = p - pointer_.position;
    pointer_.position = p;
    pointer_.pointerCurrentRaycast = RaycastAll(p);
}

// Exit from the old object up to (not including) the common ancestor, enter likewise on the new.
void EventSystem::HandleEnterExit(SceneObject* newEnter) {
    SceneObject* old = pointer_.pointerEnter;
    if (old == newEnter) return;
    auto chain = [](SceneObject* o) {
        std::vector<SceneObject*> out;
        for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent()) out.push_back(t->sceneObject());
        return out;
    };
    // Each chain runs from the object to the root. Moving from an icon in a button to a label
    // beside that button in the same panel exits icon and button and enters the label; the panel
    // hears nothing.
    std::vector<SceneObject*> oldChain = chain(old), newChain = chain(newEnter);
    for (SceneObject* o : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) break;
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<IPointerExitHandler*>(c.get())) h->OnPointerExit(pointer_);
    }
    // Changed between the two loops, so exit handlers still see the old object and enter handlers
    // see the new one.
    pointer_.pointerEnter = newEnter;
    for (SceneObject* o : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) break;
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<IPointerEnterHandler*>(c.get())) h->OnPointerEnter(pointer_);
    }
}

void EventSystem::PointerDown(Vector2 p) {
    MovePointer(p);
    SceneObject* hit = pointer_.pointerCurrentRaycast.gameObject;
    HandleEnterExit(hit);
    pressed_ = true;
    pointer_.eligibleForClick = true;
    pointer_.pressPosition = p;
    pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
    pointer_.dragging = false;
    pointer_.used = false;

    // A press on empty space, or where nothing selectable lies above the hit, clears the
    // selection. This happens before the press itself is delivered.
    SetSelectedGameObject(HandlerObject<ISelectHandler>(hit));
    SceneObject* press = HandlerObject<IPointerDownHandler>(hit);
    if (press)
        Send<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(pointer_); });
    else
        press = HandlerObject<IPointerClickHandler>(hit);
    double now = Time::unscaledTime();
    pointer_.clickCount =
        (press == pointer_.pointerPress && now - pointer_.clickTime < 0.3) ? pointer_.clickCount + 1 : 1;
    pointer_.clickTime = now;
    pointer_.pointerPress = press;
    pointer_.rawPointerPress = hit;
    pointer_.pointerDrag = HandlerObject<IDragHandler>(hit);
    Track();
}

void EventSystem::PointerMove(Vector2 p) {
    MovePointer(p);
    HandleEnterExit(pointer_.pointerCurrentRaycast.gameObject);
    if (pressed_) ProcessDrag();
    Track();
}

void EventSystem::ProcessDrag() {
    if (!pointer_.pointerDrag) return;
    if (!pointer_.dragging) {
        float moved = (pointer_.position - pointer_.pressPosition).Magnitude();
        // With the threshold at 10, a move by (6, 8) has length 10 and begins the drag, while
        // anything shorter is ignored.
        if (pointer_.useDragThreshold && moved < static_cast<float>(pixelDragThreshold)) return;
        Send<IBeginDragHandler>(pointer_.pointerDrag, [&](auto& h) { h.OnBeginDrag(pointer_); });
        pointer_.dragging = true;
        // The begin handler may have destroyed the drag object, so it is checked again before use.
        ForgetDestroyed();
        if (!pointer_.pointerDrag) return;
    }
    // A drag taken by another object than the pressed one ends that press without a click.
    if (pointer_.pointerPress && pointer_.pointerPress != pointer_.pointerDrag) {
        // Pressing a button inside a draggable list and then dragging releases the button here. A
        // widget that takes both press and drag keeps its press until the pointer goes up.
        Send<IPointerUpHandler>(pointer_.pointerPress, [&](auto& h) { h.OnPointerUp(pointer_); });
        pointer_.eligibleForClick = false;
        pointer_.pointerPress = nullptr;
        pointer_.rawPointerPress = nullptr;
    }
    // The move that begins a drag also delivers its first drag event.
    Send<IDragHandler>(pointer_.pointerDrag, [&](auto& h) { h.OnDrag(pointer_); });
}

void EventSystem::PointerUp(Vector2 p) {
    MovePointer(p);
    SceneObject* hit = pointer_.pointerCurrentRaycast.gameObject;
    pressed_ = false;
    if (SceneObject* press = pointer_.pointerPress) {
        // The release goes to the pressed object wherever the pointer is now, so a pressed widget
        // can leave that state.
        Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(pointer_); });
        ForgetDestroyed();
    }
    // The release point must lead up to the same click receiver as the press. Pressing a button's
    // icon and releasing on its label still clicks.
    if (pointer_.pointerPress && pointer_.eligibleForClick &&
        pointer_.pointerPress == HandlerObject<IPointerClickHandler>(hit))
        Send<IPointerClickHandler>(pointer_.pointerPress, [&](auto& h) { h.OnPointerClick(pointer_); });
    ForgetDestroyed();
    // A press that never passed the threshold gets no drag end.
    if (pointer_.pointerDrag && pointer_.dragging)
        Send<IEndDragHandler>(pointer_.pointerDrag, [&](auto& h) { h.OnEndDrag(pointer_); });
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.pointerPress = pointer_.rawPointerPress = pointer_.pointerDrag = nullptr;
    // Click and drag end handlers may have destroyed the entered object, and the exit walk below
    // starts from it.
    ForgetDestroyed();
    HandleEnterExit(hit);
    Track();
}

void EventSystem::Scroll(Vector2 p, Vector2 delta) {
    ForgetDestroyed();
    pointer_.position = p;
    pointer_.scrollDelta = delta;
    pointer_.pointerCurrentRaycast = RaycastAll(p);
    HandleEnterExit(pointer_.pointerCurrentRaycast.gameObject);
    Track();
    Send<IScrollHandler>(pointer_.pointerCurrentRaycast.gameObject, [&](auto& h) { h.OnScroll(pointer_); });
    // Cleared so that later pointer events do not carry an old scroll amount.
    pointer_.scrollDelta = {};
}

void EventSystem::Submit() {
    SceneObject* selected = currentSelectedGameObject();
    if (!selected) return;
    BaseEventData data(this);
    data.selectedObject = selected;
    // An ancestor may answer the submit when the selected object has no enabled receiver.
    Send<ISubmitHandler>(selected, [&](auto& h) { h.OnSubmit(data); });
}

} // namespace engine::ui
