// Pointer and selection events: the data they carry and the handler interfaces components implement
// to receive them. The event system routes each event to the nearest component up the hierarchy
// from the object that was hit.
#pragma once
#include "engine/scene/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class EventSystem;

// The default value, with a null object, stands for a ray that hit nothing.
struct RaycastResult {
    SceneObject* gameObject = nullptr;
    Vector2 screenPosition{};
    bool isValid() const { return gameObject != nullptr; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;
    EventSystem* eventSystem;
    SceneObject* selectedObject = nullptr;
    // Delivery does not look at this flag, so the remaining handlers are called even after one has
    // set it.
    bool used = false;
    void Use() { used = true; }
};

// The event system keeps one instance and passes it by reference to successive pointer events, so
// values persist between them and a handler's changes are seen by later ones.
class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    int pointerId = -1;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    // Holds a value only while a scroll is being delivered, then returns to zero.
    Vector2 scrollDelta{};
    int clickCount = 0;
    double clickTime = 0;
    // Set on press and cleared on release, or earlier when a drag on another object takes over.
    bool eligibleForClick = false;
    bool dragging = false;
    // When false, the first move after a press begins the drag, however short.
    bool useDragThreshold = true;
    SceneObject* pointerEnter = nullptr;
    // The object whose handler took the press, which may be an ancestor of the one hit; the raw
    // field below keeps the hit object itself.
    SceneObject* pointerPress = nullptr;
    SceneObject* rawPointerPress = nullptr;
    // Chosen at press time by looking for IDragHandler, and kept until release even when the
    // pointer leaves the object.
    SceneObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Enter and exit go to each object on the path below the common ancestor, not just to the nearest
// receiver.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Sought from the drag object upwards, so it is reached only if the press found an IDragHandler.
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};
struct IUpdateSelectedHandler {
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
struct ISubmitHandler {
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& e) = 0;
};

} // namespace engine::ui
