// The framework behaviour on every entity instance: its id, the bundle it was shown from, its group,
// whether it is visible, and where its transform came from before it was attached to another entity.
#pragma once
#include <any>
#include <string>

#include "engine/scene/Behaviour.h"
#include "framework/IEntity.h"

namespace engine {
class Transform;
}

namespace halvor::OrinFramework {

class Entity : public engine::Behaviour, public IEntity {
public:
    int Id() const override { return m_Id; }
    const std::string& EntityAssetName() const override { return m_EntityAssetName; }
    engine::SceneObject* Handle() const override { return sceneObject(); }
    IEntityGroup* EntityGroup() const override { return m_EntityGroup; }
    engine::Transform* CachedTransform() const { return m_CachedTransform; }
    bool Visible() const { return m_Visible; }

    // A user data that is a Vector3 moves the entity to that world position.
    void OnInit(int entityId, const std::string& entityAssetName, IEntityGroup* entityGroup, bool isNewInstance,
                const std::any& userData) override;
    void OnRecycle() override {}
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float, float) override {}
    void OnDetachFrom() override;

protected:
    // A shown entity whose object dies leaves the component's books at once.
    void OnDestroy() override;

private:
    friend class EntityComponent;
    int m_Id = 0;
    std::string m_EntityAssetName;
    IEntityGroup* m_EntityGroup = nullptr;
    bool m_Visible = false;
    engine::Transform* m_CachedTransform = nullptr;
    engine::Transform* m_OriginalTransform = nullptr;
};

} // namespace halvor::OrinFramework
