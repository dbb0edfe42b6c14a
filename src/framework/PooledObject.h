// The pool's wrapper around one pooled object: the object and how many spawns of it are out.
#pragma once
#include <string>

#include "framework/GameFrameworkException.h"
#include "framework/ObjectBase.h"
#include "framework/ReferencePool.h"

namespace halvor::OrinFramework {

template <class T> class Object final : public IReference {
public:
    // Throws on a null obj. With spawned true the object counts as already handed out: the count
    // starts at 1 and OnSpawn runs. Otherwise it starts at 0 and waits for Spawn.
    static Object* Create(T* obj, bool spawned) {
        if (!obj) throw GameFrameworkException("");
        Object* wrapper = ReferencePool::Acquire<Object>();
        wrapper->m_Object = obj;
        wrapper->m_SpawnCount = spawned ? 1 : 0;
        if (spawned) obj->OnSpawn();
        return wrapper;
    }

    T* Peek() const { return m_Object; }
    int SpawnCount() const { return m_SpawnCount; }
    bool IsInUse() const { return m_SpawnCount > 0; }
    // This and the other forwarding accessors read through m_Object, so they need a wrapper
    // between Create and Clear.
    const std::string& Name() const { return m_Object->Name(); }
    bool Locked() const { return m_Object->Locked(); }
    void SetLocked(bool locked) { m_Object->SetLocked(locked); }
    int Priority() const { return m_Object->Priority(); }
    void SetPriority(int priority) { m_Object->SetPriority(priority); }
    bool CustomCanReleaseFlag() const { return m_Object->CustomCanReleaseFlag(); }
    double LastUseTime() const { return m_Object->LastUseTime(); }

    // One object can be out several times: after two calls from 0 the count is 2, and IsInUse
    // stays true until the second Unspawn.
    T* Spawn() {
        ++m_SpawnCount;
        m_Object->SetLastUseTime(ObjectBase::Now());
        m_Object->OnSpawn();
        return m_Object;
    }

    void Unspawn() {
        m_Object->OnUnspawn();
        m_Object->SetLastUseTime(ObjectBase::Now());
        --m_SpawnCount;
        if (m_SpawnCount < 0) throw GameFrameworkException("引用计数已经小于0了，还 unspawn 你妹啊");
    }

    // Lets the object go and returns it to the reference pool; the caller then releases the wrapper.
    void Release(bool isShutdown) {
        // The object's own Release must come first, because ReferencePool::Release clears the
        // object and queues it for reuse.
        m_Object->Release(isShutdown);
        ReferencePool::Release(m_Object);
    }

    // Runs when the wrapper itself goes back to the reference pool, so the next Create starts from
    // an empty one.
    void Clear() override {
        m_Object = nullptr;
        m_SpawnCount = 0;
    }

private:
    T* m_Object = nullptr;
    int m_SpawnCount = 0;
};

} // namespace halvor::OrinFramework
