// An ordered list of scene objects assigned by the screen's author, for scripts to fetch by index.
#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace halvor {

class MonoGameObjectGot : public engine::Component {
public:
    std::vector<engine::SceneObject*> GameObjects;

    // The object at index, or null when index is not below the count. A negative index throws
    // std::out_of_range.
    engine::SceneObject* GetByIndex(int index) const;
    std::vector<engine::SceneObject*>& GetAllGameObjects() { return GameObjects; }
    std::vector<engine::SceneObject*> GetAllGameObjectArray() const { return GameObjects; }
};

} // namespace halvor
