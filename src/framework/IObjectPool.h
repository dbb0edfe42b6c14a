// A pool of objects of type T: register, spawn by name, unspawn by target, lock, prioritise, release.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Delegate.h"
#include "framework/ObjectPoolBase.h"

namespace halvor::OrinFramework {

// Chooses which of the release candidates go: (candidates, toReleaseCount, expireTime) -> the
// objects to release, or nullptr for none. expireTime is ObjectBase::MinTime when nothing expires.
template <class T>
using ReleaseObjectFilterCallback = engine::Delegate<std::vector<T*>*(std::vector<T*>&, int, double)>;

template <class T> class IObjectPool : public ObjectPoolBase {
public:
    using ObjectPoolBase::ObjectPoolBase;
    using ObjectPoolBase::Release;

    // obj comes from the reference pool; the pool returns it there when it lets it go.
    virtual void Register(T* obj, bool spawned) = 0;
    virtual bool CanSpawn(std::string_view name) const = 0;
    virtual T* Spawn() = 0;
    virtual T* Spawn(std::string_view name) = 0;
    virtual void Unspawn(void* target) = 0;
    virtual void SetLocked(void* target, bool locked) = 0;
    virtual void SetPriority(void* target, int priority) = 0;
    using ObjectPoolBase::SetPriority;
    virtual void Release(const ReleaseObjectFilterCallback<T>& releaseObjectFilterCallback) = 0;
    virtual void Release(int toReleaseCount, const ReleaseObjectFilterCallback<T>& releaseObjectFilterCallback) = 0;
};

} // namespace halvor::OrinFramework
