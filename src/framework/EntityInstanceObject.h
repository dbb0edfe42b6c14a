// An entity instance in its group's object pool: the instantiated scene object and the bundle it came
// from. When the pool lets it go, the scene object is destroyed (its reference counter then gives the
// bundle reference back).
#pragma once
#include <memory>
#include <string>

#include "engine/resources/AssetBundle.h"
#include "framework/ObjectBase.h"

namespace engine {
class SceneObject;
}

namespace halvor::OrinFramework {

class EntityInstanceObject : public ObjectBase {
public:
    // From the reference pool; the pool that registers it returns it there.
    static EntityInstanceObject* Create(std::string name, engine::SceneObject* uiFormInstance,
                                        std::shared_ptr<engine::AssetBundle> assetBundle);

    // None once the scene object has been destroyed.
    engine::SceneObject* Instance() const {
        return m_Instance.expired() ? nullptr : static_cast<engine::SceneObject*>(Target());
    }
    const std::shared_ptr<engine::AssetBundle>& AssetBundle() const { return m_AssetBundle; }

    void Clear() override;
    void Release(bool isShutdown) override;

private:
    std::shared_ptr<engine::AssetBundle> m_AssetBundle;
    std::weak_ptr<engine::SceneObject> m_Instance; // the object may die first (a scene change)
};

} // namespace halvor::OrinFramework
