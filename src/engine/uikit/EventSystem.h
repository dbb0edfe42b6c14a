// Routes pointer input to the UI. Input arrives as pointer down, move, up and scroll (from tests or
// the window); each is ray cast against the graphics of every canvas, topmost first, and delivered
// as press, release, click, enter, exit, drag begin, drag, drag end and scroll to the receiving
// components. It also keeps the selected object, which gets update-selected each frame and submit.
#pragma once
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/uikit/EventData.h"

namespace engine::ui {

class EventSystem : public Behaviour {
public:
    // The enabled event system, or none.
    static EventSystem* current();
    // Pixels a pressed pointer moves before a drag begins.
    int pixelDragThreshold = 10;

    void PointerDown(Vector2 screenPosition);
    void PointerMove(Vector2 screenPosition);
    void PointerUp(Vector2 screenPosition);
    void Scroll(Vector2 screenPosition, Vector2 delta);
    // Submits to the selected object (the Enter key).
    void Submit();

    SceneObject* currentSelectedGameObject() const;
    void SetSelectedGameObject(SceneObject* selected);
    // The topmost graphic's object under the point, or none.
    RaycastResult RaycastAll(Vector2 screenPosition) const;

    // The nearest component implementing H on the object or above it.
    template <class H> static H* GetEventHandler(SceneObject* object);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void HandleEnterExit(SceneObject* newEnter);
    void ProcessDrag();
    // Forgets objects of the pointer that were destroyed since the last event.
    void ForgetDestroyed();
    // The pointer arrives at a point: what it moved by and what it is over now.
    void MovePointer(Vector2 screenPosition);
    void Track();

    PointerEventData pointer_{this};
    std::weak_ptr<SceneObject> enter_, press_, rawPress_, drag_;
    bool pressed_ = false;
    std::weak_ptr<SceneObject> selected_;
};

} // namespace engine::ui

#include "engine/scene/SceneObject.h"

template <class H> H* engine::ui::EventSystem::GetEventHandler(SceneObject* object) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->sceneObject()->components())
            if (auto* h = dynamic_cast<H*>(c.get())) {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                if (!b || b->isActiveAndEnabled()) return h;
            }
    return nullptr;
}
