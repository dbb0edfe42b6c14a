#include "framework/EntityInstanceObject.h"

#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/ReferencePool.h"

namespace halvor::OrinFramework {

EntityInstanceObject* EntityInstanceObject::Create(std::string name, engine::SceneObject* uiFormInstance,
                                                   std::shared_ptr<engine::AssetBundle> assetBundle) {
    auto* obj = ReferencePool::Acquire<EntityInstanceObject>();
    obj->Initialize(std::move(name), uiFormInstance);
    obj->m_AssetBundle = std::move(assetBundle);
    // uiFormInstance must not be null, since it is dereferenced here.
    obj->m_Instance = uiFormInstance->Weak();
    return obj;
}

// Release has to come before this: once m_Instance is reset, it finds nothing to destroy.
void EntityInstanceObject::Clear() {
    ObjectBase::Clear();
    m_AssetBundle.reset();
    m_Instance.reset();
}

void EntityInstanceObject::Release(bool) {
    // The lock comes back empty if the scene object already died, so it is not destroyed twice.
    auto instance = m_Instance.lock();
    if (instance && engine::Player::Current()) engine::SceneObject::Destroy(instance.get());
}

} // namespace halvor::OrinFramework
