// The entity component: shows and hides the game's pooled scene objects (entities) in named groups.
// Showing takes an idle instance from the group's object pool at once, or opens the entity's bundle
// through the resource load component, loads its template over several frames and instantiates it;
// hiding returns the instance to the pool on the next frame, or cancels a load still in progress.
// Entities can be attached to one another and are hidden with their parents. Main thread only.
#pragma once
#include <any>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/AssetBundle.h"
#include "engine/scene/Delegate.h"
#include "framework/Entity.h"
#include "framework/EntityInstanceObject.h"
#include "framework/GameFrameworkLinkedList.h"
#include "framework/IEntityGroup.h"
#include "framework/IObjectPool.h"
#include "framework/IReference.h"
#include "framework/LoadAssetBundleCallbacks.h"
#include "framework/OrinComponent.h"
#include "framework/RingQueue.h"

namespace engine {
class Routine;
class SceneObject;
class Transform;
} // namespace engine

namespace halvor::OrinFramework {

// One group to create when the component starts (the start scene's settings).
struct EntityGroupForEditor {
    std::string m_Name;
    int m_InstanceCapacity = 10;
    int m_InstancePriority = 0;
    float m_InstanceExpireTime = 0;
    float m_AutoReleaseInterval = 0;
};

class EntityComponent : public OrinComponent {
public:
    // Called with the instance and the caller's user data once the entity is shown.
    using ShowEntityHandler = engine::Delegate<void(engine::SceneObject*, const std::any&)>;

    class EntityGroup;

    // A shown entity: the entity, its parent entity (or none) and its children.
    class EntityInfo : public IReference {
    public:
        static EntityInfo* Create(Entity* entity);
        void Clear() override;
        Entity* m_Entity = nullptr;
        Entity* m_ParentEntity = nullptr;
        std::vector<Entity*> m_ChildrenEntity;
    };
    // An entity whose load is in progress.
    class LoadingEntityInfo : public IReference {
    public:
        static LoadingEntityInfo* Create(int entityId, int serialId, const std::string& entityGroupName);
        void Clear() override;
        int m_EntityId = 0;
        int m_SerialId = 0;
        std::string m_EntityGroupName;
    };
    // The user data of an entity load. It travels as a LoadEntityHandle, which gives the record back to
    // the reference pool when the last copy goes: a load that fails or is dropped anywhere on the way
    // releases it as surely as one that finishes.
    class LoadEntityInfo : public IReference {
    public:
        void Clear() override;
        int m_SerialId = 0;
        int m_EntityId = 0;
        std::string m_AssetBundleName;
        std::string m_PrefabName;
        EntityGroup* m_EntityGroup = nullptr;
        ShowEntityHandler m_Handler;
        std::any m_UserData;
        std::string m_FileName;  // with the edition folder in front
        std::string m_AssetPath; // as the caller gave it: the path the instance's reference counter gives back
    };

    EntityComponent() = default;
    // The editor's settings: the parent of all group objects and the groups to create at start.
    EntityComponent(engine::Transform* rootInstance, std::vector<EntityGroupForEditor> groups)
        : m_RootInstance(rootInstance), m_EntityGroupForEditor(std::move(groups)) {}
    ~EntityComponent() override;

    // Take effect when the component first runs.
    void SetRootInstance(engine::Transform* root) { m_RootInstance = root; }
    void SetEntityGroupForEditor(std::vector<EntityGroupForEditor> groups) {
        m_EntityGroupForEditor = std::move(groups);
    }

    // The entity id, or 0. With a pooled instance the handler has run before this returns.
    int ShowEntity(const std::string& fileName, const std::string& entityGroupName,
                   const ShowEntityHandler& handler = {}, const std::any& userData = {});
    engine::SceneObject* ShowEntitySync(const std::string& fileName, const std::string& entityGroupName);
    engine::SceneObject* ShowEntitySyncWithParent(const std::string& fileName, const std::string& entityGroupName,
                                                  engine::Transform* parentTransform);
    void HideEntity(engine::SceneObject* entityObject, const std::any& userData = {});
    void HideEntity(int entityId, const std::any& userData = {});
    void ActiveEntity(int entityId, bool isActive);
    void AttachEntity(engine::SceneObject* childObject, engine::SceneObject* parentObject);
    void AttachEntity(engine::SceneObject* childObject, engine::SceneObject* parentObject, const std::string& path);
    void DetachEntity(engine::SceneObject* childObject);
    void DetachEntity(Entity* childEntity, const std::any& userData);
    void HideAllEntity(bool reLogin);
    void HideAllEntityWithGroupName(const std::string& entityGroupName);
    void HideAllLoadedEntityWithoutGroupName(const std::string& entityGroupName);
    void HideAllLoadedEntity();
    void HideAllLoadingEntity();
    IEntityGroup* GetEntityGroup(const std::string& entityGroupName) const;
    bool AddEntityGroupForLua(const std::string& entityGroupName, int entityCapacity, int entityPriority,
                              float entityExpireTime, float autoReleaseInterval);
    void ShutDown() override;

    // Called by an entity whose scene object is being destroyed: its record, its place in its group
    // and in the recycle queue go, so nothing points at it afterwards. Its pooled instance stays as
    // the pool has it.
    void OnEntityDestroyed(Entity* entity);

    // For inspection (tests, diagnostics).
    static int NextEntityId() { return s_EntityId; }
    bool IsLoading(int entityId) const { return m_EntityLoading.count(entityId) != 0; }
    bool HasEntityInfo(int entityId) const { return m_EntityInfos.count(entityId) != 0; }
    int LoadingCount() const { return static_cast<int>(m_EntityLoading.size()); }
    int ShownCount() const { return static_cast<int>(m_EntityInfos.size()); }
    int RecycleQueueCount() const { return static_cast<int>(m_RecycleQueue.size()); }
    int CancelledLoadCount() const { return static_cast<int>(m_ToCloseLoadingEntity.size()); }

protected:
    void OnCreate() override;
    void OnFirstRun() override;
    void OnFrame() override;

private:
    std::unique_ptr<LoadAssetBundleCallbacks> MakeLoadCallbacks();
    bool CreateGroup(const std::string& name, int capacity, int priority, float expireTime, float autoReleaseInterval);
    void LoadEntitySuccessCallback(std::shared_ptr<engine::AssetBundle> assetBundle, float costTime,
                                   const std::any& userData);
    using LoadEntityHandle = std::shared_ptr<LoadEntityInfo>;
    engine::Routine LoadTemplate(LoadEntityHandle info, std::shared_ptr<engine::AssetBundle> assetBundle);
    // Wraps a new instance and registers it with the group's pool as spawned.
    EntityInstanceObject* RegisterInstance(EntityGroup& group, const std::string& bundleName,
                                           const std::string& assetName, engine::SceneObject* instance,
                                           std::shared_ptr<engine::AssetBundle> bundle);
    Entity* CreateEntity(int entityId, const std::string& bundleName, const std::string& assetName, EntityGroup* group,
                         engine::SceneObject* instance, bool isNewInstance, const std::any& userData,
                         const std::string& refPath);
    void InternalShowEntity(int entityId, const std::string& bundleName, const std::string& assetName,
                            EntityGroup* group, engine::SceneObject* instance, bool isNewInstance,
                            const ShowEntityHandler& handler, const std::any& userData, const std::string& refPath);
    void InternalHideEntity(EntityInfo* info, const std::any& userData);
    void CancelLoading(std::map<int, LoadingEntityInfo*>::iterator loading);
    EntityGroup* FindGroup(const std::string& name) const;
    void AddEntityInfo(int entityId, EntityInfo* info);
    bool RemoveEntityInfo(int entityId);

    // The names derived from a caller's path, computed once per path and edition.
    struct EntityNames {
        std::string bundleName, fileName, assetName, instanceName;
    };
    const EntityNames& NamesOf(const std::string& fileName);

    static inline int s_EntityId = 1;
    engine::Transform* m_RootInstance = nullptr;
    std::vector<EntityGroupForEditor> m_EntityGroupForEditor;
    std::map<std::string, std::unique_ptr<EntityGroup>, std::less<>> m_EntityGroup;
    std::map<int, EntityInfo*> m_EntityInfos;
    std::map<int, bool> m_EntityIsActiveInfos;
    // Made with the component, so a show that arrives before it comes alive finds them.
    std::unique_ptr<LoadAssetBundleCallbacks> m_LoadAssetBundleCallbacks = MakeLoadCallbacks();
    int m_SerialId = 0;
    std::map<int, LoadingEntityInfo*> m_EntityLoading;
    std::set<int> m_ToCloseLoadingEntity;
    RingQueue<EntityInfo*> m_RecycleQueue;
    // Map nodes of hidden entities, reused by the next shows so a show does not allocate one.
    std::vector<std::map<int, EntityInfo*>::node_type> m_FreeInfoNodes;
    std::map<std::string, EntityNames, std::less<>> m_NameCache[2]; // Online, Morva
    // Groups forgotten by ShutDown stay alive while entities may still point at them.
    std::vector<std::unique_ptr<EntityGroup>> m_RetiredGroups;
};

class EntityComponent::EntityGroup final : public IEntityGroup {
public:
    EntityGroup(std::string name, int instanceCapacity, int instancePriority, float instanceExpireTime,
                float autoReleaseInterval, engine::SceneObject* entityGroupObject);

    const std::string& Name() const override { return m_Name; }
    int EntityCount() const override { return m_Entities.Count(); }
    int InstanceCapacity() const override { return m_InstancePool->Capacity(); }
    void SetInstanceCapacity(int capacity) override { m_InstancePool->SetCapacity(capacity); }
    int InstancePriority() const override { return m_InstancePool->Priority(); }
    void SetInstancePriority(int priority) override { m_InstancePool->SetPriority(priority); }
    bool HasEntity(int entityId) const override { return GetEntity(entityId) != nullptr; }
    IEntity* GetEntity(int entityId) const override;
    engine::SceneObject* Handle() const override { return m_EntityGroupObject; }
    void SetEntityInstanceLocked(void* entityInstance, bool locked) override {
        m_InstancePool->SetLocked(entityInstance, locked);
    }
    void SetEntityInstancePriority(void* entityInstance, int priority) override {
        m_InstancePool->SetPriority(entityInstance, priority);
    }

    IObjectPool<EntityInstanceObject>& InstancePool() const { return *m_InstancePool; }
    void AddEntity(Entity* entity) { m_Entities.AddLast(entity); }
    bool RemoveEntity(Entity* entity);
    void Update(float elapseSeconds, float realElapseSeconds);

private:
    using EntityList = GameFrameworkLinkedList<Entity*>;
    std::string m_Name;
    IObjectPool<EntityInstanceObject>* m_InstancePool;
    EntityList m_Entities;
    engine::SceneObject* m_EntityGroupObject;
    EntityList::iterator m_CachedNode;
    bool m_Updating = false;
};

} // namespace halvor::OrinFramework
