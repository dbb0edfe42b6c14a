// A named group of entities with its pool of instances, as the scripts see it.
#pragma once
#include <string>

namespace engine {
class SceneObject;
}

namespace halvor::OrinFramework {

class IEntity;

class IEntityGroup {
public:
    virtual ~IEntityGroup() = default;
    virtual const std::string& Name() const = 0;
    virtual int EntityCount() const = 0;
    virtual int InstanceCapacity() const = 0;
    virtual void SetInstanceCapacity(int capacity) = 0;
    virtual int InstancePriority() const = 0;
    virtual void SetInstancePriority(int priority) = 0;
    virtual bool HasEntity(int entityId) const = 0;
    virtual IEntity* GetEntity(int entityId) const = 0;
    // The group's scene object.
    virtual engine::SceneObject* Handle() const = 0;
    virtual void SetEntityInstanceLocked(void* entityInstance, bool locked) = 0;
    virtual void SetEntityInstancePriority(void* entityInstance, int priority) = 0;
};

} // namespace halvor::OrinFramework
