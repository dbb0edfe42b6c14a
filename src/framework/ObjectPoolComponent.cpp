/*
 * Keeps the object pools in a map by name and drives them together. A new pool is filed under its
 * own name and handed out as a raw pointer while the map keeps ownership, so that pointer is dead
 * once the pool is destroyed or the component shuts down. The frame step passes scaled and
 * unscaled frame time on to the pools.
 */
#include "framework/ObjectPoolComponent.h"

#include "engine/scene/Time.h"

namespace halvor::OrinFramework {

ObjectPoolBase* ObjectPoolComponent::GetObjectPool(std::string_view name) const {
    auto it = m_ObjectPools.find(name);
    return it == m_ObjectPools.end() ? nullptr : it->second.get();
}

ObjectPoolBase* ObjectPoolComponent::CreateObjectPool(const RuntimeObjectType& objectType, std::string name,
                                                      bool allowMultiSpawn, int capacity, int priority) {
    if (!objectType.IsObjectBase()) throw GameFrameworkException("对象类型不是 ObjectBase 的子类");
    // emplace in Add keeps an existing entry and would drop the new pool, leaving the caller a
    // dead pointer, so a duplicate name has to be refused here.
    if (HasObjectPool(name)) throw GameFrameworkException("对象池 : " + name + " 已经存在");
    return Add(objectType.m_Create(std::move(name), allowMultiSpawn, Never, capacity, Never, priority));
}

ObjectPoolBase* ObjectPoolComponent::Add(std::unique_ptr<ObjectPoolBase> pool) {
    // Taken before the move, which leaves pool empty.
    ObjectPoolBase* raw = pool.get();
    m_ObjectPools.emplace(raw->Name(), std::move(pool));
    return raw;
}

bool ObjectPoolComponent::DestroyObjectPool(std::string_view name) {
    auto it = m_ObjectPools.find(name);
    if (it == m_ObjectPools.end()) return false;
    std::unique_ptr<ObjectPoolBase> pool = std::move(it->second);
    pool->Shutdown();
    m_ObjectPools.erase(it);
    return true;
}

std::vector<ObjectPoolBase*> ObjectPoolComponent::GetAllObjectPools(bool sort) const {
    std::vector<ObjectPoolBase*> pools;
    pools.reserve(m_ObjectPools.size());
    for (auto& [name, pool] : m_ObjectPools) pools.push_back(pool.get());
    // Lowest priority first, and equal priorities keep the map's order: priorities 5, 0, 5 come
    // out as 0, 5, 5.
    if (sort)
        std::stable_sort(pools.begin(), pools.end(), [](const ObjectPoolBase* a, const ObjectPoolBase* b) {
            return a->Priority() < b->Priority();
        });
    return pools;
}

void ObjectPoolComponent::Release() {
    for (ObjectPoolBase* pool : GetAllObjectPools(true)) pool->Release();
}

void ObjectPoolComponent::ReleaseAllUnused() {
    for (ObjectPoolBase* pool : GetAllObjectPools(true)) pool->ReleaseAllUnused();
}

void ObjectPoolComponent::ShutDown() {
    for (auto& [name, pool] : m_ObjectPools) pool->Shutdown();
    m_ObjectPools.clear();
}

void ObjectPoolComponent::OnFrame() {
    const float elapse = engine::Time::deltaTime();
    const float realElapse = engine::Time::unscaledDeltaTime();
    for (auto& [name, pool] : m_ObjectPools) pool->Update(elapse, realElapse);
}

} // namespace halvor::OrinFramework
