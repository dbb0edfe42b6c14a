// What the object pool component knows of every pool, whatever its object type.
#pragma once
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/ObjectInfo.h"

namespace halvor::OrinFramework {

// Gives pools of different object types one interface, so that the component can store, sort,
// update and shut them down together without knowing the type. Only the name lives here, fixed at
// construction because the component uses it as its key; the rest is left to the typed pool.
class ObjectPoolBase {
public:
    explicit ObjectPoolBase(std::string name) : m_Name(std::move(name)) {}
    // Virtual because the component destroys pools through pointers to this base.
    virtual ~ObjectPoolBase() = default;
    // A pool holds raw pointers to its wrappers, so a copy would release them a second time.
    ObjectPoolBase(const ObjectPoolBase&) = delete;
    ObjectPoolBase& operator=(const ObjectPoolBase&) = delete;

    const std::string& Name() const { return m_Name; }
    virtual const std::type_info& ObjectType() const = 0;
    virtual int Count() const = 0;
    virtual int CanReleaseCount() const = 0;
    virtual bool AllowMultiSpawn() const = 0;
    virtual int Capacity() const = 0;
    virtual void SetCapacity(int capacity) = 0;
    virtual int Priority() const = 0;
    virtual void SetPriority(int priority) = 0;
    virtual float AutoReleaseInterval() const = 0;
    virtual void SetAutoReleaseInterval(float seconds) = 0;
    virtual void Release() = 0;
    virtual void Release(int toReleaseCount) = 0;
    virtual void ReleaseAllUnused() = 0;
    virtual std::vector<ObjectInfo> GetAllObjectInfos() const = 0;
    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void Shutdown() = 0;

private:
    std::string m_Name;
};

} // namespace halvor::OrinFramework
