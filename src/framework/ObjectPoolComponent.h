// The object pool component: named pools of reusable heavy objects (entity instances) that hand out
// idle objects by name, count their spawns, and let idle ones go by capacity, expiry, priority and a
// periodic release.
#pragma once
#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/GameFrameworkException.h"
#include "framework/IObjectPool.h"
#include "framework/ObjectBase.h"
#include "framework/OrinComponent.h"
#include "framework/PooledObject.h"
#include "framework/ReferencePool.h"

namespace halvor::OrinFramework {

// An object type chosen at run time (for example from a script's table of pooled types), with what
// the component needs to build a pool of it.
class RuntimeObjectType {
public:
    // Accepts any type; one not derived from ObjectBase gets no factory, which IsObjectBase
    // reports and CreateObjectPool refuses.
    template <class T> static RuntimeObjectType Of();

    const std::type_info& Info() const { return *m_Info; }
    bool IsObjectBase() const { return m_Create != nullptr; }

private:
    friend class ObjectPoolComponent;
    using Factory = std::unique_ptr<ObjectPoolBase> (*)(std::string name, bool allowMultiSpawn,
                                                        float autoReleaseInterval, int capacity, float expireTime,
                                                        int priority);
    // Keeping the address is fine because type_info objects last as long as the program.
    RuntimeObjectType(const std::type_info& info, Factory create) : m_Info(&info), m_Create(create) {}
    const std::type_info* m_Info;
    Factory m_Create;
};

class ObjectPoolComponent : public OrinComponent {
public:
    // "Never" for expire times and auto-release intervals.
    static constexpr float Never = std::numeric_limits<float>::max();

    template <class T> class ObjectPool;

    int Count() const { return static_cast<int>(m_ObjectPools.size()); }
    bool HasObjectPool(std::string_view name) const { return m_ObjectPools.find(name) != m_ObjectPools.end(); }
    ObjectPoolBase* GetObjectPool(std::string_view name) const;

    template <class T>
    IObjectPool<T>* CreateObjectPool(std::string name, bool allowMultiSpawn, int capacity, int priority,
                                     float expireTime = Never, float autoReleaseInterval = Never);
    ObjectPoolBase* CreateObjectPool(const RuntimeObjectType& objectType, std::string name, bool allowMultiSpawn,
                                     int capacity, int priority);

    bool DestroyObjectPool(std::string_view name);
    // Sorted by pool priority, lowest first, when asked; else in name order.
    std::vector<ObjectPoolBase*> GetAllObjectPools(bool sort) const;
    void Release();
    void ReleaseAllUnused();

    void ShutDown() override;

protected:
    void OnFrame() override;

private:
    ObjectPoolBase* Add(std::unique_ptr<ObjectPoolBase> pool);

    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, std::unique_ptr<ObjectPoolBase>, std::less<>> m_ObjectPools;
};

// Keeps a wrapper for each registered object and files it three ways: by name for spawning, by
// target for calls that hand a target back, and in registration order for release scans. Register
// and ReleaseObject must change all three together. Each release gathers the idle candidates, lets
// a filter choose among them, and removes the chosen ones one by one.
template <class T> class ObjectPoolComponent::ObjectPool final : public IObjectPool<T> {
    static_assert(std::is_base_of_v<ObjectBase, T>, "pooled objects derive from ObjectBase");

public:
    ObjectPool(std::string name, bool allowMultiSpawn, float autoReleaseInterval, int capacity, float expireTime,
               int priority)
        : IObjectPool<T>(std::move(name)), m_AllowMultiSpawn(allowMultiSpawn), m_ExpireTime(expireTime),
          m_Priority(priority), m_AutoReleaseInterval(autoReleaseInterval) {
        // Goes through the setter so that a negative capacity throws here too. The release it may
        // trigger finds an empty pool.
        SetCapacity(capacity);
    }
    // Harmless after an explicit Shutdown, which leaves the lists empty.
    ~ObjectPool() override { Shutdown(); }

    const std::type_info& ObjectType() const override { return typeid(T); }
    int Count() const override { return static_cast<int>(m_ObjectMap.size()); }
    int CanReleaseCount() const override {
        int count = 0;
        for (const auto* wrapper : m_ObjectOrder) count += CanRelease(*wrapper) ? 1 : 0;
        return count;
    }
    bool AllowMultiSpawn() const override { return m_AllowMultiSpawn; }
    int Capacity() const override { return m_Capacity; }
    void SetCapacity(int capacity) override {
        if (capacity < 0) throw GameFrameworkException("大哥，对象池的容量<0");
        if (capacity == m_Capacity) return;
        m_Capacity = capacity;
        // A new limit is applied at once, not at the next periodic release. Raising the capacity
        // also runs this, and can let expired objects go.
        Release();
    }
    int Priority() const override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }
    float AutoReleaseInterval() const override { return m_AutoReleaseInterval; }
    void SetAutoReleaseInterval(float seconds) override { m_AutoReleaseInterval = seconds; }

    void Register(T* obj, bool spawned) override {
        if (!obj) throw GameFrameworkException("Register object is null");
        // Two objects may share a name but not a target, since the target is the only key Unspawn
        // and the setters have. Checked before the wrapper is made, so a refusal leaves nothing
        // behind.
        if (m_ObjectMap.count(obj->Target()))
            throw GameFrameworkException("An item with the same key has already been added.");
        Object<T>* wrapper = Object<T>::Create(obj, spawned);
        auto named = m_Objects.find(obj->Name());
        if (named == m_Objects.end()) named = m_Objects.emplace(obj->Name(), std::vector<Object<T>*>{}).first;
        named->second.push_back(wrapper);
        m_ObjectMap.emplace(obj->Target(), wrapper);
        m_ObjectOrder.push_back(wrapper);
        // The trigger counts objects but the release counts names. With capacity 2 and three
        // objects all named "a", 3 > 2 starts a release, yet 1 - 2 names gives no surplus and only
        // expired objects go. The new object is itself a candidate if it is idle.
        if (Count() > m_Capacity) Release();
    }

    bool CanSpawn(std::string_view name) const override {
        auto named = m_Objects.find(name);
        if (named == m_Objects.end()) return false;
        // A listed name has at least one object, and with multi-spawn an object in use will do.
        if (m_AllowMultiSpawn) return true;
        for (const auto* wrapper : named->second)
            if (!wrapper->IsInUse()) return true;
        return false;
    }

    T* Spawn() override { return Spawn(std::string_view()); }
    T* Spawn(std::string_view name) override {
        auto named = m_Objects.find(name);
        if (named == m_Objects.end()) return nullptr;
        // Searches in registration order. With multi-spawn the first object of the name is handed
        // out each time, even while others are idle.
        for (auto* wrapper : named->second)
            if (m_AllowMultiSpawn || !wrapper->IsInUse()) return wrapper->Spawn();
        return nullptr;
    }

    void Unspawn(void* target) override {
        Object<T>* wrapper = Find(target);
        wrapper->Unspawn();
        // Trims only when this object's last spawn has ended; if it was spawned twice, the first
        // return does not trigger a release. The release may remove this very wrapper, so it must
        // not be used afterwards.
        if (Count() > m_Capacity && wrapper->SpawnCount() <= 0) Release();
    }

    void SetLocked(void* target, bool locked) override { Find(target)->SetLocked(locked); }
    void SetPriority(void* target, int priority) override { Find(target)->SetPriority(priority); }

    // The amount to release is counted in names beyond capacity, not in objects; expired objects go
    // in addition.
    void Release() override { Release(NamesOverCapacity(), DefaultFilter()); }
    void Release(int toReleaseCount) override { Release(toReleaseCount, DefaultFilter()); }
    void Release(const ReleaseObjectFilterCallback<T>& filter) override { Release(NamesOverCapacity(), filter); }
    void Release(int toReleaseCount, const ReleaseObjectFilterCallback<T>& filter) override {
        if (!filter) throw GameFrameworkException("Release object filter callback is invalid.");
        // Objects last used at or before this moment are expired: at time 100 with an expiry of 30
        // the cutoff is 70. MinTime tells the filter that there is no expiry.
        const double expireTime = m_ExpireTime < Never ? ObjectBase::Now() - m_ExpireTime : ObjectBase::MinTime;
        // Any release, manual or periodic, restarts the wait for the next automatic one.
        m_AutoReleaseTime = 0;
        CollectCanReleaseObjects();
        // A pool below capacity gives a negative surplus, which becomes 0 here; the filter can
        // still return expired objects. The filter gets the pool's own candidate list and may
        // reorder or shorten it.
        std::vector<T*>* toRelease = filter(m_CachedCanReleaseObjects, std::max(toReleaseCount, 0), expireTime);
        if (!toRelease || toRelease->empty()) return;
        for (T* obj : *toRelease) ReleaseObject(obj);
    }

    // Ignores capacity, expiry and filters: whatever is idle, unlocked and willing goes.
    void ReleaseAllUnused() override {
        m_AutoReleaseTime = 0;
        CollectCanReleaseObjects();
        for (T* obj : m_CachedCanReleaseObjects) ReleaseObject(obj);
    }

    std::vector<ObjectInfo> GetAllObjectInfos() const override {
        std::vector<ObjectInfo> infos;
        infos.reserve(m_ObjectMap.size());
        // Entries come out grouped by name, and within a name in registration order.
        for (const auto& [name, wrappers] : m_Objects)
            for (const auto* w : wrappers)
                infos.emplace_back(w->Name(), w->Locked(), w->CustomCanReleaseFlag(), w->Priority(), w->LastUseTime(),
                                   w->SpawnCount());
        return infos;
    }

    void Update(float /*elapseSeconds*/, float realElapseSeconds) override {
        // Real time is used, so game time running slowly or standing still does not delay the
        // release.
        m_AutoReleaseTime += realElapseSeconds;
        // The timer must pass the interval, not just reach it, so an interval of Never does not
        // trigger a release.
        if (m_AutoReleaseTime > m_AutoReleaseInterval) Release();
    }

    void Shutdown() override {
        std::vector<Object<T>*> wrappers;
        // The lists are emptied before the first object is released, so code run by a release
        // finds an empty pool and no half-removed entries.
        wrappers.swap(m_ObjectOrder);
        m_Objects.clear();
        m_ObjectMap.clear();
        for (Object<T>* wrapper : wrappers) {
            // Objects in use or locked are released as well. The target is let go before the
            // wrapper is returned to the reference pool, where it may be reused.
            wrapper->Release(true);
            ReferencePool::Release(wrapper);
        }
    }

private:
    // All three must hold: no open spawns, no lock, and the object's own consent. Expiry and low
    // priority do not override any of them.
    static bool CanRelease(const Object<T>& wrapper) {
        return !wrapper.IsInUse() && !wrapper.Locked() && wrapper.CustomCanReleaseFlag();
    }

    // Negative while there is room: 3 names with capacity 5 give -2. Objects sharing a name count
    // once.
    int NamesOverCapacity() const { return static_cast<int>(m_Objects.size()) - m_Capacity; }

    ReleaseObjectFilterCallback<T> DefaultFilter() {
        return ReleaseObjectFilterCallback<T>::template Bind<&ObjectPool::DefaultReleaseObjectFilterCallback>(this);
    }

    // Throws for a null or unknown target, so callers use the result without a check.
    Object<T>* Find(void* target) {
        if (!target) throw GameFrameworkException("Target is invalid.");
        auto it = m_ObjectMap.find(target);
        if (it == m_ObjectMap.end())
            throw GameFrameworkException("Can not find target in object pool '" + this->Name() + "'.");
        return it->second;
    }

    // Rebuilds the list from scratch in registration order, because earlier filters may have
    // changed it. It holds the objects themselves, not their wrappers, as filters expect.
    void CollectCanReleaseObjects() {
        m_CachedCanReleaseObjects.clear();
        for (auto* wrapper : m_ObjectOrder)
            if (CanRelease(*wrapper)) m_CachedCanReleaseObjects.push_back(wrapper->Peek());
    }

    // Objects a filter returns that are no longer in the pool (or returned twice) are skipped.
    void ReleaseObject(T* obj) {
        if (!obj) return;
        auto found = m_ObjectMap.find(obj->Target());
        // Finding the target is not enough: it may now belong to another object in the pool, so
        // the wrapper must also hold this exact object.
        if (found == m_ObjectMap.end() || found->second->Peek() != obj) return;
        Object<T>* wrapper = found->second;
        // The entries go first, while the object still has the target and name that serve as keys;
        // releasing it may wipe both.
        m_ObjectMap.erase(found);
        m_ObjectOrder.erase(std::find(m_ObjectOrder.begin(), m_ObjectOrder.end(), wrapper));
        auto named = m_Objects.find(obj->Name());
        auto& list = named->second;
        list.erase(std::find(list.begin(), list.end(), wrapper));
        // Dropping an empty name keeps the surplus count right and lets CanSpawn rely on a listed
        // name having objects.
        if (list.empty()) m_Objects.erase(named);
        wrapper->Release(false);
        ReferencePool::Release(wrapper);
    }

    // Expired objects first (all of them), then the lowest priority, oldest first, up to the count.
    std::vector<T*>* DefaultReleaseObjectFilterCallback(std::vector<T*>& candidates, int toReleaseCount,
                                                        double expireTime) {
        m_CachedToReleaseObjects.clear();
        if (expireTime > ObjectBase::MinTime) {
            // Runs from the back so that an erase shifts only entries already visited. The index
            // is tested before it is lowered, which ends the loop at 0 without wrapping.
            for (std::size_t i = candidates.size(); i-- > 0;) {
                if (candidates[i]->LastUseTime() <= expireTime) {
                    m_CachedToReleaseObjects.push_back(candidates[i]);
                    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            // Expired objects count towards the amount: of 3 asked for, 2 expired leave 1 more to
            // pick. With 5 expired the result is -2, so the loop below is skipped, but all 5 still
            // go.
            toReleaseCount -= static_cast<int>(m_CachedToReleaseObjects.size());
        }
        // A selection sort that stops once enough are picked. For priorities 5, 1, 1 last used at
        // 10, 30, 20 and a count of 1, the second beats the first on priority, then the third
        // beats the second on age and is chosen.
        for (std::size_t i = 0; toReleaseCount > 0 && i < candidates.size(); ++i, --toReleaseCount) {
            std::size_t lowest = i;
            for (std::size_t j = i + 1; j < candidates.size(); ++j) {
                const T* a = candidates[j];
                const T* b = candidates[lowest];
                if (a->Priority() < b->Priority() ||
                    (a->Priority() == b->Priority() && a->LastUseTime() < b->LastUseTime()))
                    lowest = j;
            }
            // Moves the pick to the front part, which later rounds do not look at, so no object is
            // chosen twice.
            std::swap(candidates[i], candidates[lowest]);
            m_CachedToReleaseObjects.push_back(candidates[i]);
        }
        // Points to a member that the next run of this filter clears, so the result is valid only
        // until then.
        return &m_CachedToReleaseObjects;
    }

    // Objects by name (a name is present while it has objects), by target, and in registration order.
    std::map<std::string, std::vector<Object<T>*>, std::less<>> m_Objects;
    // The pointers here and in the other lists do not own by themselves; wrappers go back to the
    // reference pool when removed.
    std::unordered_map<void*, Object<T>*> m_ObjectMap;
    std::vector<Object<T>*> m_ObjectOrder;
    // These two are scratch lists, kept as members so that repeated releases can reuse their
    // storage.
    std::vector<T*> m_CachedCanReleaseObjects;
    std::vector<T*> m_CachedToReleaseObjects;
    bool m_AllowMultiSpawn;
    // Starts at 0 so that building a pool of capacity 0 takes the setter's early return.
    int m_Capacity = 0;
    float m_ExpireTime;
    int m_Priority;
    // Real seconds gathered since the last release of any kind.
    float m_AutoReleaseTime = 0;
    float m_AutoReleaseInterval;
};

template <class T> RuntimeObjectType RuntimeObjectType::Of() {
    // Decided at compile time, because naming ObjectPool with an unrelated type would fail its
    // static_assert.
    if constexpr (std::is_base_of_v<ObjectBase, T>) {
        return RuntimeObjectType(typeid(T),
                                 [](std::string name, bool allowMultiSpawn, float autoReleaseInterval, int capacity,
                                    float expireTime, int priority) -> std::unique_ptr<ObjectPoolBase> {
                                     return std::make_unique<ObjectPoolComponent::ObjectPool<T>>(
                                         std::move(name), allowMultiSpawn, autoReleaseInterval, capacity, expireTime,
                                         priority);
                                 });
    } else {
        return RuntimeObjectType(typeid(T), nullptr);
    }
}

template <class T>
IObjectPool<T>* ObjectPoolComponent::CreateObjectPool(std::string name, bool allowMultiSpawn, int capacity,
                                                      int priority, float expireTime, float autoReleaseInterval) {
    // Must come before the move below, which empties the name, and before Add, which relies on the
    // name being free.
    if (HasObjectPool(name))
        throw GameFrameworkException("An item with the same key has already been added. Key: " + name);
    auto pool = std::make_unique<ObjectPool<T>>(std::move(name), allowMultiSpawn, autoReleaseInterval, capacity,
                                                expireTime, priority);
    // Add returns the pointer it was given, so casting back to the concrete pool is valid. The
    // component keeps ownership; the caller's pointer lasts until the pool is destroyed.
    return static_cast<IObjectPool<T>*>(static_cast<ObjectPool<T>*>(Add(std::move(pool))));
}

} // namespace halvor::OrinFramework
