/*
 * Shows, hides and attaches entity instances, reusing them through one object pool per group. A
 * show call takes a new id and either spawns a pooled instance or loads a bundle and instantiates
 * its prefab; both ways meet in CreateEntity, which files the record. Hiding takes the record out
 * of the books at once and queues it, and OnFrame later returns the instance to its pool. Running
 * loads are tracked by entity id, cancelled ones by serial id. Requests such as show, hide and
 * attach check for the main thread, because the maps they share have no lock.
 */
#include "framework/EntityComponent.h"

#include <fmt/format.h>

#include "app/AppConst.h"
#include "assets/AssetBundleCache.h"
#include "assets/IResourceMgr.h"
#include "assets/PathUtils.h"
#include "assets/RefCounter.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "framework/GameEntry.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ReferencePool.h"
#include "framework/ResourceLoadComponent.h"

namespace halvor::OrinFramework {
namespace {

// The entity's file name: edition paths get the edition folder in front.
std::string EditionPath(const std::string& fileName) {
    // The test is on the bare prefix and is case-sensitive: Base/Tree and Basement/Tree both stay
    // as they are, while Hero/Tree becomes Morva/Hero/Tree or Online/Hero/Tree.
    if (fileName.starts_with("Base")) return fileName;
    return (AppConst::IsMorva() ? "Morva/" : "Online/") + fileName;
}

// The asset name of a file name; empty (after logging) when it cannot be computed.
std::string AssetNameOf(const std::string& fileName) {
    try {
        return PathUtils::GetAssetName(fileName);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("GetFileNameWithoutExtension error:   ") + error.what());
        // ShowEntity and ShowEntitySync test for this empty name and give up before they take an
        // id.
        return std::string();
    }
}

// Joins bundle and asset with an underscore, so hero and Tree give hero_Tree. This is the key of a
// pooled instance: NamesOf builds it for Spawn and RegisterInstance for Register, and a difference
// between the two would keep instances from being found again.
std::string InstanceName(const std::string& bundleName, const std::string& assetName) {
    std::string name;
    name.reserve(bundleName.size() + 1 + assetName.size());
    return name.append(bundleName).append(1, '_').append(assetName);
}

} // namespace

// ---- records ----

EntityComponent::EntityInfo* EntityComponent::EntityInfo::Create(Entity* entity) {
    // The record is borrowed from ReferencePool, so whoever takes it out of use must hand it back
    // with Release, not delete it.
    auto* info = ReferencePool::Acquire<EntityInfo>();
    info->m_Entity = entity;
    return info;
}

// Drops the links so that a reused record does not start with the parent or children of an earlier
// entity. The entities themselves are not owned here.
void EntityComponent::EntityInfo::Clear() {
    m_Entity = nullptr;
    m_ParentEntity = nullptr;
    m_ChildrenEntity.clear();
}

EntityComponent::LoadingEntityInfo* EntityComponent::LoadingEntityInfo::Create(int entityId, int serialId,
                                                                               const std::string& entityGroupName) {
    auto* info = ReferencePool::Acquire<LoadingEntityInfo>();
    info->m_EntityId = entityId;
    info->m_SerialId = serialId;
    // The group name lets HideAllEntityWithGroupName pick out loads that have no Entity yet.
    info->m_EntityGroupName = entityGroupName;
    return info;
}

void EntityComponent::LoadingEntityInfo::Clear() {
    m_EntityId = 0;
    m_SerialId = 0;
    m_EntityGroupName.clear();
}

// Resetting the handler and the user data also lets go of whatever they hold, which would
// otherwise stay alive while the record waits for reuse.
void EntityComponent::LoadEntityInfo::Clear() {
    m_SerialId = 0;
    m_EntityId = 0;
    m_AssetBundleName.clear();
    m_PrefabName.clear();
    m_EntityGroup = nullptr;
    m_Handler = {};
    m_UserData.reset();
    m_FileName.clear();
    m_AssetPath.clear();
}

// ---- groups ----

EntityComponent::EntityGroup::EntityGroup(std::string name, int instanceCapacity, int instancePriority,
                                          float instanceExpireTime, float autoReleaseInterval,
                                          engine::SceneObject* entityGroupObject)
    : m_Name(std::move(name)), m_InstancePool(nullptr), m_EntityGroupObject(entityGroupObject) {
    auto* pools = GameEntry::ObjectPool();
    // CreateGroup catches this, destroys the group's scene object and reports failure.
    if (!pools) throw GameFrameworkException("no object pool component");
    // Negative intervals are all folded into the one value Never, so -1 and -0.5 mean the same.
    if (autoReleaseInterval < 0) autoReleaseInterval = ObjectPoolComponent::Never;
    m_InstancePool = pools->CreateObjectPool<EntityInstanceObject>(
        "Entity Pool " + m_Name, false, instanceCapacity, instancePriority, instanceExpireTime, autoReleaseInterval);
    // Outside Update the cached node rests at the end.
    m_CachedNode = m_Entities.end();
}

IEntity* EntityComponent::EntityGroup::GetEntity(int entityId) const {
    for (Entity* entity : m_Entities)
        if (entity->Id() == entityId) return entity;
    return nullptr;
}

bool EntityComponent::EntityGroup::RemoveEntity(Entity* entity) {
    for (auto it = m_Entities.begin(); it != m_Entities.end(); ++it) {
        if (*it != entity) continue;
        // Update has already stored the node it will visit next, so that node must be stepped over
        // before it is removed. With A, B and C in the list, if A's OnUpdate hides B, the stored
        // node moves from B to C and the loop goes on there.
        if (m_Updating && it == m_CachedNode) ++m_CachedNode;
        m_Entities.Remove(it);
        return true;
    }
    return false;
}

// Calls OnUpdate on the group's entities while allowing them to be removed on the way. The next
// node is kept in a member, not a local, so that RemoveEntity can correct it from inside an
// OnUpdate call.
void EntityComponent::EntityGroup::Update(float elapseSeconds, float realElapseSeconds) {
    m_Updating = true;
    for (auto it = m_Entities.begin(); it != m_Entities.end(); it = m_CachedNode) {
        // Taken before the call, because an entity that hides itself in OnUpdate removes its own
        // node.
        m_CachedNode = std::next(it);
        (*it)->OnUpdate(elapseSeconds, realElapseSeconds);
    }
    m_Updating = false;
    m_CachedNode = m_Entities.end();
}

EntityComponent::EntityGroup* EntityComponent::FindGroup(const std::string& name) const {
    auto it = m_EntityGroup.find(name);
    return it == m_EntityGroup.end() ? nullptr : it->second.get();
}

const EntityComponent::EntityNames& EntityComponent::NamesOf(const std::string& fileName) {
    // Each edition has its own cache, since the same file name leads to a different edition path.
    auto& cache = m_NameCache[AppConst::IsMorva() ? 1 : 0];
    if (auto it = cache.find(fileName); it != cache.end()) return it->second;
    EntityNames names;
    names.bundleName = PathUtils::PathToBundleName(fileName);
    names.fileName = EditionPath(fileName);
    // An empty result is cached as well, so a name that cannot be computed is logged once per
    // edition and not on each show.
    names.assetName = AssetNameOf(names.fileName);
    names.instanceName = InstanceName(names.bundleName, names.assetName);
    return cache.emplace(fileName, std::move(names)).first->second;
}

// Files a record under its id, preferring a map node left over from an earlier removal, so that
// steady showing and hiding need not allocate a node each time.
void EntityComponent::AddEntityInfo(int entityId, EntityInfo* info) {
    if (m_FreeInfoNodes.empty()) {
        m_EntityInfos[entityId] = info;
        return;
    }
    auto node = std::move(m_FreeInfoNodes.back());
    m_FreeInfoNodes.pop_back();
    // The key of a node may be changed only while the node is outside the map, as it is here.
    node.key() = entityId;
    node.mapped() = info;
    auto result = m_EntityInfos.insert(std::move(node));
    // If the id is already filed, insert leaves the old entry as it was, so the value is
    // overwritten by hand, which matches what the indexing branch above does.
    if (!result.inserted) result.position->second = info;
}

// Takes only the map entry away and keeps its node for reuse. The EntityInfo it pointed to is not
// released: the caller either releases it or queues it for recycling.
bool EntityComponent::RemoveEntityInfo(int entityId) {
    auto it = m_EntityInfos.find(entityId);
    if (it == m_EntityInfos.end()) return false;
    m_FreeInfoNodes.push_back(m_EntityInfos.extract(it));
    return true;
}

IEntityGroup* EntityComponent::GetEntityGroup(const std::string& entityGroupName) const {
    engine::MainThread::Check("EntityComponent::GetEntityGroup");
    return FindGroup(entityGroupName);
}

// Makes the group's scene object first, because the group needs it at construction, and destroys
// it again if the group's constructor throws. Callers look the name up beforehand, since emplace
// keeps a group that already has it.
bool EntityComponent::CreateGroup(const std::string& name, int capacity, int priority, float expireTime,
                                  float autoReleaseInterval) {
    engine::SceneObject* object = engine::SceneObject::Create(fmt::format("Entity GROUP - {0}", name), m_RootInstance);
    object->transform()->SetLocalScale(engine::Vector3{1, 1, 1});
    try {
        m_EntityGroup.emplace(
            name, std::make_unique<EntityGroup>(name, capacity, priority, expireTime, autoReleaseInterval, object));
        return true;
    } catch (const std::exception&) {
        engine::SceneObject::Destroy(object);
        return false;
    }
}

bool EntityComponent::AddEntityGroupForLua(const std::string& entityGroupName, int entityCapacity, int entityPriority,
                                           float entityExpireTime, float autoReleaseInterval) {
    engine::MainThread::Check("EntityComponent::AddEntityGroupForLua");
    // A name already in use returns false without a log line; only a failed creation is reported
    // as an error.
    if (FindGroup(entityGroupName)) return false;
    if (CreateGroup(entityGroupName, entityCapacity, entityPriority, entityExpireTime, autoReleaseInterval))
        return true;
    engine::Log::Error("add ui group failure");
    return false;
}

// ---- life cycle ----

EntityComponent::~EntityComponent() {
    // Gives the remaining records back to the reference pool. A queued record has already left
    // m_EntityInfos when it is pushed, so the loops do not release it twice.
    for (auto& [id, info] : m_EntityInfos) ReferencePool::Release(info);
    for (auto& [id, loading] : m_EntityLoading) ReferencePool::Release(loading);
    while (!m_RecycleQueue.empty()) ReferencePool::Release(m_RecycleQueue.pop());
}

void EntityComponent::OnCreate() { OrinComponent::OnCreate(); }

std::unique_ptr<LoadAssetBundleCallbacks> EntityComponent::MakeLoadCallbacks() {
    return std::make_unique<LoadAssetBundleCallbacks>(
        OrinFramework::LoadAssetBundleSuccessCallback::Bind<&EntityComponent::LoadEntitySuccessCallback>(this),
        OrinFramework::LoadAssetBundleFailureCallback([](const std::string&, const std::string&, const std::any&) {}),
        OrinFramework::LoadAssetBundleUpdateCallback([](const std::string&, float, const std::any&) {}));
}

// Creates the groups configured in m_EntityGroupForEditor. A name that exists by then, for
// instance through AddEntityGroupForLua, is skipped, and a failure does not stop the remaining
// groups.
void EntityComponent::OnFirstRun() {
    for (const auto& group : m_EntityGroupForEditor) {
        if (FindGroup(group.m_Name)) continue;
        if (!CreateGroup(group.m_Name, group.m_InstanceCapacity, group.m_InstancePriority, group.m_InstanceExpireTime,
                         group.m_AutoReleaseInterval))
            engine::Log::Error("add ui group failure");
    }
}

// Finishes the hides queued since the last frame, then updates the groups. Recycling comes first,
// so an entity hidden during this frame's updates waits until the next frame before its instance
// goes back to the pool.
void EntityComponent::OnFrame() {
    while (!m_RecycleQueue.empty()) {
        EntityInfo* info = m_RecycleQueue.pop();
        if (Entity* entity = info->m_Entity) { // none when its object died while queued
            entity->OnRecycle();
            if (auto* group = static_cast<EntityGroup*>(entity->EntityGroup()))
                group->InstancePool().Unspawn(entity->sceneObject());
        }
        // The record is released whether or not its entity survived; OnEntityDestroyed leaves the
        // record queued and clears only its entity.
        ReferencePool::Release(info);
    }
    const float elapse = engine::Time::deltaTime();
    const float realElapse = engine::Time::unscaledDeltaTime();
    for (auto& [name, group] : m_EntityGroup) group->Update(elapse, realElapse);
}

void EntityComponent::ShutDown() {
    engine::MainThread::Check("EntityComponent::ShutDown");
    // Groups are retired, not destroyed, because shown entities and running loads hold plain
    // pointers to them. Records of shown entities stay in m_EntityInfos, and the destructor
    // returns them.
    for (auto& [name, group] : m_EntityGroup) m_RetiredGroups.push_back(std::move(group));
    m_EntityGroup.clear();
    m_ToCloseLoadingEntity.clear();
    for (auto& [id, loading] : m_EntityLoading) ReferencePool::Release(loading);
    m_EntityLoading.clear();
    while (!m_RecycleQueue.empty()) ReferencePool::Release(m_RecycleQueue.pop());
}

// Called from Entity::OnDestroy, so the entity's pointer must be gone from the records, the groups
// and the recycle queue when this returns.
void EntityComponent::OnEntityDestroyed(Entity* entity) {
    engine::MainThread::Check("EntityComponent::OnEntityDestroyed");
    // The pointer is compared as well as the id, so that an entity whose id is filed for another
    // one does not remove that other record.
    if (auto found = m_EntityInfos.find(entity->Id());
        found != m_EntityInfos.end() && found->second->m_Entity == entity) {
        EntityInfo* info = found->second;
        if (info->m_ParentEntity) {
            if (auto parent = m_EntityInfos.find(info->m_ParentEntity->Id()); parent != m_EntityInfos.end())
                std::erase(parent->second->m_ChildrenEntity, entity);
        }
        // Children stay shown but lose their parent link; DetachEntity would otherwise read the id
        // of a dead parent through it.
        for (Entity* child : info->m_ChildrenEntity)
            if (auto record = m_EntityInfos.find(child->Id()); record != m_EntityInfos.end())
                record->second->m_ParentEntity = nullptr;
        RemoveEntityInfo(entity->Id());
        ReferencePool::Release(info);
    }
    // The group is found by comparing pointers among the current groups, so a group retired by
    // ShutDown is not searched.
    for (auto& [name, group] : m_EntityGroup)
        if (group.get() == entity->EntityGroup()) group->RemoveEntity(entity);
    // The size is read once, because each popped record is pushed back: with three queued, three
    // passes look at each of them once. A match stays queued with a null entity, which OnFrame
    // handles.
    for (std::size_t i = m_RecycleQueue.size(); i-- > 0;) {
        EntityInfo* queued = m_RecycleQueue.pop();
        if (queued->m_Entity == entity) queued->m_Entity = nullptr;
        m_RecycleQueue.push(queued);
    }
}

// ---- showing ----

int EntityComponent::ShowEntity(const std::string& fileName, const std::string& entityGroupName,
                                const ShowEntityHandler& handler, const std::any& userData) {
    engine::MainThread::Check("EntityComponent::ShowEntity");
    const EntityNames& names = NamesOf(fileName);
    const std::string& bundleName = names.bundleName;
    const std::string& entityFileName = names.fileName;
    const std::string& assetName = names.assetName;
    // Zero stands for no entity, and HideEntity refuses it.
    if (assetName.empty()) return 0;
    const int entityId = s_EntityId++;
    EntityGroup* group = FindGroup(entityGroupName);
    if (!group) {
        engine::Log::Error("entityGroup == null");
        return 0;
    }
    // With a pooled instance everything happens inside this call: the entity is shown and the
    // handler has run before the caller receives the id.
    if (EntityInstanceObject* pooled = group->InstancePool().Spawn(names.instanceName)) {
        InternalShowEntity(entityId, bundleName, assetName, group, pooled->Instance(), false, handler, userData,
                           fileName);
        return entityId;
    }
    // The serial id names this one load. CancelLoading records it, and the load's later steps
    // compare against it.
    const int serialId = ++m_SerialId;
    // Filed before the load starts, so that HideEntity and ActiveEntity already recognise the id
    // while the bundle is on its way.
    m_EntityLoading.emplace(entityId, LoadingEntityInfo::Create(entityId, serialId, entityGroupName));
    if (!AppConst::DebugMode()) {
        // The deleter returns the record to the reference pool when the last holder lets go, so
        // the callback's user data and the coroutine can share it without either releasing it by
        // hand.
        LoadEntityHandle info(ReferencePool::Acquire<LoadEntityInfo>(),
                              [](LoadEntityInfo* record) { ReferencePool::Release(record); });
        info->m_SerialId = serialId;
        info->m_EntityId = entityId;
        info->m_AssetBundleName = bundleName;
        info->m_PrefabName = assetName;
        info->m_EntityGroup = group;
        info->m_Handler = handler;
        info->m_UserData = userData;
        info->m_FileName = entityFileName;
        // This is the path as the caller gave it, without the edition folder; it ends up in the
        // instance's RefCounter.
        info->m_AssetPath = fileName;
        if (auto* loader = GameEntry::ResourceLoad()) {
            loader->LoadEntity(bundleName, assetName, *m_LoadAssetBundleCallbacks, std::move(info));
        } else {
            engine::Log::Error("no resource load component; entity " + entityFileName + " cannot load");
        }
    }
    // After this path the id belongs to a load still under way: the handler has not necessarily
    // run, but the id can be hidden or given an active state.
    return entityId;
}

void EntityComponent::LoadEntitySuccessCallback(std::shared_ptr<engine::AssetBundle> assetBundle, float,
                                                const std::any& userData) {
    const auto* record = std::any_cast<LoadEntityHandle>(&userData);
    // User data of another type, or an empty handle, is ignored.
    if (!record || !*record) return;
    const LoadEntityHandle& info = *record;
    // Erasing both tests for the cancel mark and uses it up. A load cancelled before its bundle
    // arrived ends here, with no asset loaded and no instance made.
    if (m_ToCloseLoadingEntity.erase(info->m_SerialId)) {
        engine::Log::Info("ToCloseLoadingEntity : " + info->m_PrefabName);
        return;
    }
    StartRoutine(LoadTemplate(info, std::move(assetBundle)));
}

// Loads the prefab from the bundle, instantiates it and shows the entity. The handle and the
// bundle are taken by value so that they live in the coroutine across the wait, after the callback
// that started it has returned.
engine::Routine EntityComponent::LoadTemplate(LoadEntityHandle info, std::shared_ptr<engine::AssetBundle> assetBundle) {
    std::shared_ptr<engine::AssetBundleRequest> request;
    if (assetBundle) {
        request = assetBundle->LoadAssetAsync(info->m_PrefabName, engine::AssetType::Prefab);
        co_await std::static_pointer_cast<engine::AsyncOperation>(request);
    }
    // The entry is kept until the wait is over, so a hide during the wait still counts as
    // cancelling a load. Such a cancel has already erased the entry, which is why it is looked up
    // again here.
    if (auto loading = m_EntityLoading.find(info->m_EntityId); loading != m_EntityLoading.end()) {
        ReferencePool::Release(loading->second);
        m_EntityLoading.erase(loading);
    }
    // Without a bundle there is no request, so that case joins the missing prefab in the error
    // below.
    auto prefab = request ? engine::AssetCast<engine::Prefab>(request->asset()) : nullptr;
    if (!prefab) {
        engine::Log::Error("assetRequest.asset == null, prefabName : " + info->m_PrefabName +
                           " , assetbundle : " + info->m_AssetBundleName);
        // A cancel made during the wait has nothing left to stop, so its mark is removed and does
        // not linger.
        m_ToCloseLoadingEntity.erase(info->m_SerialId);
        co_return;
    }
    engine::SceneObject* instance = engine::Instantiate(prefab.get());
    EntityGroup* group = info->m_EntityGroup;
    // The instance is registered before the cancel check, so even a cancelled load leaves an
    // instance that the pool can hand out later.
    if (instance) RegisterInstance(*group, info->m_AssetBundleName, info->m_PrefabName, instance, assetBundle);
    // This second check catches a hide that came while the prefab was loading.
    if (m_ToCloseLoadingEntity.erase(info->m_SerialId)) {
        engine::Log::Info("ToCloseLoadingEntity : " + info->m_PrefabName);
        if (Entity* entity = CreateEntity(info->m_EntityId, info->m_AssetBundleName, info->m_PrefabName, group,
                                          instance, true, {}, info->m_AssetPath)) {
            // CreateEntity has just shown the entity. Clearing the flag here makes the base OnHide
            // return early, and HideEntity then sends the instance through the usual recycling.
            // The caller's handler is not called on this branch.
            entity->m_Visible = false;
            instance->SetActive(false);
            HideEntity(info->m_EntityId);
        }
    } else {
        InternalShowEntity(info->m_EntityId, info->m_AssetBundleName, info->m_PrefabName, group, instance, true,
                           info->m_Handler, info->m_UserData, info->m_AssetPath);
    }
}

EntityInstanceObject* EntityComponent::RegisterInstance(EntityGroup& group, const std::string& bundleName,
                                                        const std::string& assetName, engine::SceneObject* instance,
                                                        std::shared_ptr<engine::AssetBundle> bundle) {
    // The name must equal the instanceName that NamesOf builds for the same bundle and asset, as
    // Spawn searches by it.
    EntityInstanceObject* obj =
        EntityInstanceObject::Create(InstanceName(bundleName, assetName), instance, std::move(bundle));
    group.InstancePool().Register(obj, true);
    return obj;
}

Entity* EntityComponent::CreateEntity(int entityId, const std::string& bundleName, const std::string& assetName,
                                      EntityGroup* group, engine::SceneObject* instance, bool isNewInstance,
                                      const std::any& userData, const std::string& refPath) {
    // Null comes here when instantiating the prefab gave nothing; the entity id is then left
    // without a record.
    if (!instance) {
        engine::Log::Error("entityFormInstance == null " + bundleName + " , " + assetName);
        return nullptr;
    }
    Entity* entity = instance->GetComponent<Entity>();
    // A pooled instance still has the component from its first showing, so only new ones need it
    // added.
    if (!entity) entity = instance->AddComponent<Entity>();
    if (!group->Handle()) {
        engine::Log::Error("entityGroupGameObject == null, name is " + group->Name());
        return nullptr;
    }
    // This has to precede OnInit, which remembers the current parent as the place to return to
    // after a detach and resets the local position, rotation and scale relative to it.
    instance->transform()->SetParent(group->Handle()->transform());
    auto* counter = instance->GetComponent<RefCounter>();
    if (!counter) counter = instance->AddComponent<RefCounter>();
    counter->SetFilePath(refPath);
    // The record is filed before OnInit, and the group entry is made before OnShow, so an OnShow
    // that hides its own entity finds both.
    AddEntityInfo(entityId, EntityInfo::Create(entity));
    entity->OnInit(entityId, bundleName, group, isNewInstance, userData);
    group->AddEntity(entity);
    entity->OnShow(userData);
    return entity;
}

void EntityComponent::InternalShowEntity(int entityId, const std::string& bundleName, const std::string& assetName,
                                         EntityGroup* group, engine::SceneObject* instance, bool isNewInstance,
                                         const ShowEntityHandler& handler, const std::any& userData,
                                         const std::string& refPath) {
    Entity* entity = CreateEntity(entityId, bundleName, assetName, group, instance, isNewInstance, userData, refPath);
    if (!entity) return;
    // The handler runs after OnInit and OnShow, so it sees an instance that is already placed and
    // active.
    if (handler) handler(instance, userData);
    // Applies a request that ActiveEntity parked during the load. After ActiveEntity(7, false),
    // entity 7 is shown first and then switched off here, but it stays filed and can be switched
    // on again.
    if (auto requested = m_EntityIsActiveInfos.find(entityId); requested != m_EntityIsActiveInfos.end()) {
        const bool active = requested->second;
        // The value is copied and the entry erased before the call, since OnShow or OnHide may
        // lead back into this component.
        m_EntityIsActiveInfos.erase(requested);
        if (active)
            entity->OnShow({});
        else
            entity->OnHide(false, {});
    }
}

engine::SceneObject* EntityComponent::ShowEntitySync(const std::string& fileName, const std::string& entityGroupName) {
    engine::MainThread::Check("EntityComponent::ShowEntitySync");
    const EntityNames& names = NamesOf(fileName);
    const std::string& bundleName = names.bundleName;
    const std::string& assetName = names.assetName;
    if (assetName.empty()) return nullptr;
    // The id is not returned to the caller, who can hide the entity through its scene object
    // instead. No loading entry is made either, because the work is finished before this method
    // returns.
    const int entityId = s_EntityId++;
    EntityGroup* group = FindGroup(entityGroupName);
    if (!group) {
        engine::Log::Error("entityGroup == null");
        return nullptr;
    }
    if (EntityInstanceObject* pooled = group->InstancePool().Spawn(names.instanceName)) {
        InternalShowEntity(entityId, bundleName, assetName, group, pooled->Instance(), false, {}, {}, fileName);
        return pooled->Instance();
    }
    // No bundle is loaded in debug mode, so only an instance already in the pool can be returned.
    if (AppConst::DebugMode()) return nullptr;
    auto* mgr = IResourceMgr::Current();
    auto bundle = mgr ? mgr->LoadAssetBundle(bundleName) : nullptr;
    if (!bundle) return nullptr;
    // Only a template that is there takes the bundle reference its instance will give back.
    auto prefab = bundle->LoadAsset<engine::Prefab>(assetName);
    if (!prefab) return nullptr;
    AssetBundleCache::AddBundleRefCnt(bundleName, 1);
    engine::SceneObject* instance = engine::Instantiate(prefab.get());
    if (!instance) return nullptr;
    RegisterInstance(*group, bundleName, assetName, instance, bundle);
    InternalShowEntity(entityId, bundleName, assetName, group, instance, true, {}, {}, fileName);
    return instance;
}

engine::SceneObject* EntityComponent::ShowEntitySyncWithParent(const std::string& fileName,
                                                               const std::string& entityGroupName,
                                                               engine::Transform* parentTransform) {
    engine::MainThread::Check("EntityComponent::ShowEntitySyncWithParent");
    engine::SceneObject* instance = ShowEntitySync(fileName, entityGroupName);
    // Only the transform moves. No parent link is recorded as AttachEntity would do, so hiding the
    // parent does not send this entity to its pool.
    if (instance && parentTransform) instance->transform()->SetParent(parentTransform, false);
    return instance;
}

// ---- hiding ----

void EntityComponent::CancelLoading(std::map<int, LoadingEntityInfo*>::iterator loading) {
    // The load itself runs on; the mark tells LoadEntitySuccessCallback or LoadTemplate not to
    // show the result.
    m_ToCloseLoadingEntity.insert(loading->second->m_SerialId);
    ReferencePool::Release(loading->second);
    // Erased last, because the lines above still read through the iterator. The caller must not
    // use it afterwards.
    m_EntityLoading.erase(loading);
}

// Hides by id, whatever stage the entity has reached: a load is cancelled, a shown entity is taken
// down, and an unknown or already hidden id gives only a warning.
void EntityComponent::HideEntity(int entityId, const std::any& userData) {
    engine::MainThread::Check("EntityComponent::HideEntity");
    if (entityId == 0) {
        engine::Log::Error("entityId == 0 : HideEntity失败，对应Entity不存在");
        return;
    }
    // A parked active state goes first, so that neither branch below leaves one behind for an
    // entity that will not be shown.
    m_EntityIsActiveInfos.erase(entityId);
    if (auto loading = m_EntityLoading.find(entityId); loading != m_EntityLoading.end()) {
        engine::Log::Info(fmt::format("ToCloseLoadingEntity : {0} ", entityId));
        CancelLoading(loading);
        return;
    }
    auto found = m_EntityInfos.find(entityId);
    if (found == m_EntityInfos.end()) {
        engine::Log::Warning(fmt::format("no entityId {0} in entityInfos.", entityId));
        return;
    }
    InternalHideEntity(found->second, userData);
}

void EntityComponent::InternalHideEntity(EntityInfo* info, const std::any& userData) {
    Entity* entity = info->m_Entity;
    // A copy is needed because hiding a child detaches it, which erases it from the very list
    // being walked.
    const std::vector<Entity*> children = info->m_ChildrenEntity;
    for (Entity* child : children) HideEntity(child->Id());
    // Detaching before recycling puts the transform back under its remembered parent, so the
    // instance does not enter the pool while hanging from another entity.
    DetachEntity(entity, userData);
    entity->OnHide(false, userData);
    auto* group = static_cast<EntityGroup*>(entity->EntityGroup());
    if (!group) {
        engine::Log::Error("entityGroup == null");
        return;
    }
    if (!group->RemoveEntity(entity))
        engine::Log::Error(fmt::format("remove entity failed {0}", entity->EntityAssetName()));
    if (!RemoveEntityInfo(entity->Id())) engine::Log::Info("m_EntityInfos.Remove(entity.Id) failed");
    // The record is not released yet, as OnFrame needs its entity for OnRecycle and Unspawn. From
    // here on the id is unknown to the component.
    m_RecycleQueue.push(info);
}

void EntityComponent::HideEntity(engine::SceneObject* entityObject, const std::any& userData) {
    engine::MainThread::Check("EntityComponent::HideEntity");
    // A null object and an object without an Entity take the same path: a log line and nothing
    // else.
    Entity* entity = entityObject ? entityObject->GetComponent<Entity>() : nullptr;
    if (!entity) {
        engine::Log::Error("entity == null : " + (entityObject ? entityObject->name() : std::string()) +
                           " 没有添加组件，不影响，开发提示用");
        return;
    }
    HideEntity(entity->Id(), userData);
}

void EntityComponent::ActiveEntity(int entityId, bool isActive) {
    engine::MainThread::Check("EntityComponent::ActiveEntity");
    if (m_EntityLoading.count(entityId)) {
        // There is no entity to switch yet, so the request waits under the id until
        // InternalShowEntity applies it. If several are made during one load, the first is kept.
        m_EntityIsActiveInfos.try_emplace(entityId, isActive);
        return;
    }
    auto found = m_EntityInfos.find(entityId);
    if (found == m_EntityInfos.end()) return;
    // This switches only the object's active state. The record and the group entry remain, so
    // OnUpdate is still called on an entity switched off here.
    if (isActive)
        found->second->m_Entity->OnShow({});
    else
        found->second->m_Entity->OnHide(false, {});
}

// ---- attaching ----

void EntityComponent::AttachEntity(engine::SceneObject* childObject, engine::SceneObject* parentObject) {
    engine::MainThread::Check("EntityComponent::AttachEntity");
    AttachEntity(childObject, parentObject, std::string());
}

void EntityComponent::AttachEntity(engine::SceneObject* childObject, engine::SceneObject* parentObject,
                                   const std::string& path) {
    engine::MainThread::Check("EntityComponent::AttachEntity");
    if (!childObject) return;
    // A parent that is destroyed or about to be cannot carry the child, so the child is hidden
    // instead of attached.
    if (!parentObject || parentObject->destroyed() || parentObject->destroyPending()) {
        engine::Log::Info("parentGameObject is already destroy when attachEntity : child is " + childObject->name());
        HideEntity(childObject);
        return;
    }
    engine::Transform* target = parentObject->transform();
    if (!path.empty()) {
        // The path selects a transform below the parent to hang from, while the recorded link is
        // still to the parent entity itself. An unknown path returns before anything changes.
        target = target->Find(path);
        if (!target) {
            engine::Log::Error("can't find object in parentEntity : " + parentObject->name() + " , path is : " + path);
            return;
        }
    }
    Entity* childEntity = childObject->GetComponent<Entity>();
    if (!childEntity) {
        engine::Log::Error("childEntity not contain a entity component : name is : " + childObject->name());
        return;
    }
    Entity* parentEntity = parentObject->GetComponent<Entity>();
    if (!parentEntity) {
        engine::Log::Error("parentEntity not contain a entity component : name is : " + parentObject->name());
        return;
    }
    // Both records are looked up before the old link is cut, so a child or parent that is not
    // filed leaves the present attachment as it was.
    auto child = m_EntityInfos.find(childEntity->Id());
    if (child == m_EntityInfos.end()) {
        engine::Log::Error("childEntityInfo == null");
        return;
    }
    auto parent = m_EntityInfos.find(parentEntity->Id());
    if (parent == m_EntityInfos.end()) {
        engine::Log::Error("parentEntityInfo == null");
        return;
    }
    // An entity has one parent at most, so the former link is cut first. If A moves from B to C,
    // it leaves B's child list here before it enters C's.
    DetachEntity(childEntity, {});
    child->second->m_ParentEntity = parentEntity;
    auto& children = parent->second->m_ChildrenEntity;
    if (std::find(children.begin(), children.end(), childEntity) == children.end()) children.push_back(childEntity);
    // This must follow DetachEntity, whose OnDetachFrom moves the transform back to its remembered
    // parent and would undo the move.
    childObject->transform()->SetParent(target, false);
}

// Cuts the link on both sides, in the child's record and in the parent's child list, and then lets
// the entity move its transform back.
void EntityComponent::DetachEntity(Entity* childEntity, const std::any&) {
    engine::MainThread::Check("EntityComponent::DetachEntity");
    if (!childEntity) return;
    auto child = m_EntityInfos.find(childEntity->Id());
    if (child == m_EntityInfos.end()) {
        engine::Log::Error("childEntityInfo == null");
        return;
    }
    Entity* parentEntity = child->second->m_ParentEntity;
    // Having no parent is a normal case and not an error, which lets AttachEntity and
    // InternalHideEntity call this without checking first.
    if (!parentEntity) return;
    auto parent = m_EntityInfos.find(parentEntity->Id());
    if (parent == m_EntityInfos.end()) {
        engine::Log::Error("parentEntityInfo == null");
        return;
    }
    child->second->m_ParentEntity = nullptr;
    auto& children = parent->second->m_ChildrenEntity;
    auto it = std::find(children.begin(), children.end(), childEntity);
    if (it == children.end())
        engine::Log::Error("m_ChildrenEntity.Remove(entity) failed");
    else
        children.erase(it);
    // Called last, so an override already finds the entity without a parent in the records.
    childEntity->OnDetachFrom();
}

void EntityComponent::DetachEntity(engine::SceneObject* childObject) {
    engine::MainThread::Check("EntityComponent::DetachEntity");
    Entity* entity = childObject ? childObject->GetComponent<Entity>() : nullptr;
    if (!entity) {
        engine::Log::Error("childEntity not contain a entity component : name is : " +
                           (childObject ? childObject->name() : std::string()));
        return;
    }
    DetachEntity(entity, {});
    // Detaching by scene object also hides the entity. The record is looked for first, so that
    // HideEntity does not warn about an id that is not filed.
    if (m_EntityInfos.count(entity->Id())) HideEntity(entity->Id());
}

// ---- hiding many ----

void EntityComponent::HideAllLoadedEntity() {
    engine::MainThread::Check("EntityComponent::HideAllLoadedEntity");
    // Starts again from the first record each time, because hiding an entity also hides its
    // children and may remove any number of other entries.
    while (!m_EntityInfos.empty()) {
        const int id = m_EntityInfos.begin()->first;
        HideEntity(id);
        if (m_EntityInfos.count(id)) break; // a record that cannot be hidden would loop for ever
    }
}

void EntityComponent::HideAllEntityWithGroupName(const std::string& entityGroupName) {
    engine::MainThread::Check("EntityComponent::HideAllEntityWithGroupName");
    // Each pass hides one entity of the group and then scans afresh, since HideEntity changes the
    // map under the loop. The scan ends when a pass finds no match.
    for (bool found = true; found;) {
        found = false;
        for (auto& [id, info] : m_EntityInfos) {
            auto* group = info->m_Entity->EntityGroup();
            if (group && group->Name() == entityGroupName) {
                // The id is copied because the key it refers to belongs to a map node that the
                // hide takes out.
                const int hidden = id;
                HideEntity(hidden);
                // If the record is still there after the hide, the search stops, as the next pass
                // would find the same entity again.
                found = !m_EntityInfos.count(hidden);
                break;
            }
        }
    }
    for (auto it = m_EntityLoading.begin(); it != m_EntityLoading.end();) {
        // The next position is taken first, because CancelLoading erases the current entry.
        auto next = std::next(it);
        if (it->second->m_EntityGroupName == entityGroupName) CancelLoading(it);
        it = next;
    }
}

// Hides loaded entities of the other groups and leaves running loads alone. An entity of the named
// group is still hidden if it is attached to one that goes, as children follow their parent.
void EntityComponent::HideAllLoadedEntityWithoutGroupName(const std::string& entityGroupName) {
    engine::MainThread::Check("EntityComponent::HideAllLoadedEntityWithoutGroupName");
    for (bool found = true; found;) {
        found = false;
        for (auto& [id, info] : m_EntityInfos) {
            auto* group = info->m_Entity->EntityGroup();
            if (group && group->Name() != entityGroupName) {
                const int hidden = id;
                HideEntity(hidden);
                found = !m_EntityInfos.count(hidden);
                break;
            }
        }
    }
}

void EntityComponent::HideAllLoadingEntity() {
    engine::MainThread::Check("EntityComponent::HideAllLoadingEntity");
    while (!m_EntityLoading.empty()) CancelLoading(m_EntityLoading.begin());
}

// Either drops the records at re-login or hides what is outside the scene group.
void EntityComponent::HideAllEntity(bool reLogin) {
    engine::MainThread::Check("EntityComponent::HideAllEntity");
    if (reLogin) {
        while (!m_EntityInfos.empty()) {
            // This branch only returns records to the reference pool: there is no OnHide, no
            // detaching and no queueing for recycling. The record is read before its entry is
            // removed.
            ReferencePool::Release(m_EntityInfos.begin()->second);
            RemoveEntityInfo(m_EntityInfos.begin()->first);
        }
        return;
    }
    HideAllLoadedEntityWithoutGroupName("scene");
    // Here loads are cancelled whatever their group, so an entity still loading for the scene
    // group is dropped, while those already shown in it stay.
    HideAllLoadingEntity();
}

} // namespace halvor::OrinFramework
