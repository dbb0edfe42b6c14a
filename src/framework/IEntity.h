// What the entity component and the scripts know of a shown entity.
#pragma once
#include <any>
#include <string>

namespace engine {
class SceneObject;
}

namespace halvor::OrinFramework {

class IEntityGroup;

class IEntity {
public:
    virtual ~IEntity() = default;
    virtual int Id() const = 0;
    // The bundle name the entity was shown from.
    virtual const std::string& EntityAssetName() const = 0;
    virtual engine::SceneObject* Handle() const = 0;
    virtual IEntityGroup* EntityGroup() const = 0;
    virtual void OnInit(int entityId, const std::string& entityAssetName, IEntityGroup* entityGroup, bool isNewInstance,
                        const std::any& userData) = 0;
    virtual void OnRecycle() = 0;
    virtual void OnShow(const std::any& userData) = 0;
    virtual void OnHide(bool isShutdown, const std::any& userData) = 0;
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void OnDetachFrom() = 0;
};

} // namespace halvor::OrinFramework
