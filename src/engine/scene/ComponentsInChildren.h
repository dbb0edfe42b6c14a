// Every component of a type on an object and below it, in hierarchy order; the components of inactive
// objects only when asked for.
#pragma once
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {

template <class T> void CollectInChildren(SceneObject* object, bool includeInactive, std::vector<T*>& out) {
    if (!object || (!includeInactive && !object->activeInHierarchy())) return;
    for (T* c : object->GetComponents<T>()) out.push_back(c);
    Transform* t = object->transform();
    for (std::size_t i = 0; i < t->childCount(); ++i)
        CollectInChildren(t->GetChild(i)->sceneObject(), includeInactive, out);
}

template <class T> std::vector<T*> ComponentsInChildren(SceneObject* root, bool includeInactive) {
    std::vector<T*> out;
    CollectInChildren(root, includeInactive, out);
    return out;
}

} // namespace engine
