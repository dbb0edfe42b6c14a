/*
 * Keeps an entity instance's transform, identity and visibility in step with its life in the
 * entity component. OnInit has to come first, since it caches the transform and the parent that
 * OnDetachFrom later restores. OnShow and OnHide switch the object on and off, and OnDestroy
 * reports the object's death to the component.
 */
#include "framework/Entity.h"

#include "engine/scene/Log.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/EntityComponent.h"
#include "framework/GameEntry.h"

namespace halvor::OrinFramework {

void Entity::OnInit(int entityId, const std::string& entityAssetName, IEntityGroup* entityGroup, bool isNewInstance,
                    const std::any& userData) {
    if (!m_CachedTransform) m_CachedTransform = transform();
    m_Id = entityId;
    m_EntityAssetName = entityAssetName;
    if (isNewInstance)
        m_EntityGroup = entityGroup;
    else if (m_EntityGroup != entityGroup)
        engine::Log::Error("m_EntityGroup != entityGroup");
    // CreateEntity has already moved the instance under its group's object, so that object is the
    // parent remembered here.
    m_OriginalTransform = m_CachedTransform->parent();
    m_CachedTransform->SetLocalPosition(engine::Vector3{});
    m_CachedTransform->SetLocalRotation(engine::Quaternion::Identity());
    m_CachedTransform->SetLocalScale(engine::Vector3{1, 1, 1});
    if (const auto* position = std::any_cast<engine::Vector3>(&userData)) m_CachedTransform->SetPosition(*position);
}

void Entity::OnShow(const std::any&) {
    m_Visible = true;
    sceneObject()->SetActive(true);
}

void Entity::OnHide(bool isShutdown, const std::any&) {
    // At shutdown neither the flag nor the object is touched.
    if (!m_Visible || isShutdown) return;
    m_Visible = false;
    sceneObject()->SetActive(false);
}

void Entity::OnDestroy() {
    if (auto* component = GameEntry::Entity()) component->OnEntityDestroyed(this);
}

void Entity::OnDetachFrom() {
    if (m_CachedTransform) m_CachedTransform->SetParent(m_OriginalTransform);
}

} // namespace halvor::OrinFramework
