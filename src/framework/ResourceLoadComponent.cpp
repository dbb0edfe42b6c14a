/*
 * Turns load requests into bundle tasks and, where an asset is wanted, a second task on the opened
 * bundle. AddBundleRequest queues the tasks; a finished main task leaves an event that OnFrame
 * drains, and the bound callback finds the request's record in the user data. Sprites and bundle
 * preloads end there, while general loads and asset preloads go on through AddAssetTask to
 * LoadAssetSuccessCallback. The pools are given raw task pointers, so m_BundleTasks and
 * m_AssetTasks carry the ownership. Agents are added in OnCreate, so requests made earlier only
 * wait in the pool.
 */
#include "framework/ResourceLoadComponent.h"

#include "assets/IResourceMgr.h"
#include "assets/PathUtils.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/scene/Log.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Time.h"
#include "framework/GameEntry.h"

namespace halvor::OrinFramework {
namespace {

// Without a resource manager or a manifest the list is empty, and the bundle is requested as if it
// had no dependencies.
std::vector<std::string> AllDependencies(const std::string& bundleName) {
    auto* mgr = IResourceMgr::Current();
    auto manifest = mgr ? mgr->AssetBundleManifest() : nullptr;
    return manifest ? manifest->GetAllDependencies(bundleName) : std::vector<std::string>{};
}

// The record of the expected type carried by the user data, or none.
template <class T> const std::shared_ptr<T>* Record(const std::any& userData) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The match is
    // exact, so a request must store precisely a shared_ptr<T>. The result points into userData
    // and is valid only as long as that is.
    return std::any_cast<std::shared_ptr<T>>(&userData);
}

} // namespace

ResourceLoadComponent::ResourceLoadComponent(int loadResourceAgentCount, int loadEventCount)
    : m_LoadResourceAgentCount(loadResourceAgentCount), m_LoadEventCount(loadEventCount) {
    // Made with the component, so a request that arrives before it comes alive finds them.
    using Self = ResourceLoadComponent;
    m_LoadAssetBundleCallbacks = std::make_unique<LoadAssetBundleCallbacks>(
        OrinFramework::LoadAssetBundleSuccessCallback::Bind<&Self::LoadAssetBundleSuccessCallback>(this),
        LoadAssetBundleFailureCallback::Bind<&Self::LoadAssetBundleFailedCallback>(this));
    m_LoadSpriteCallbacks = std::make_unique<LoadAssetBundleCallbacks>(
        OrinFramework::LoadAssetBundleSuccessCallback::Bind<&Self::LoadSpriteSuccessCallback>(this));
    m_PreloadAssetBundleCallback = std::make_unique<LoadAssetBundleCallbacks>(
        OrinFramework::LoadAssetBundleSuccessCallback::Bind<&Self::PreLoadAssetBundleSuccessCallback>(this));
    m_PreloadAssetCallback = std::make_unique<LoadAssetBundleCallbacks>(
        OrinFramework::LoadAssetBundleSuccessCallback::Bind<&Self::PreLoadAssetSuccessCallback>(this),
        LoadAssetBundleFailureCallback::Bind<&Self::PreLoadAssetFailedCallback>(this));
    m_LoadAssetCallbacks = std::make_unique<LoadAssetCallbacks>(
        OrinFramework::LoadAssetSuccessCallback::Bind<&Self::LoadAssetSuccessCallback>(this),
        LoadAssetFailureCallback::Bind<&Self::LoadAssetFailedCallback>(this));
}

// The maps that own the tasks are members and outlive this body, so the pools shut down before
// those maps are destroyed.
ResourceLoadComponent::~ResourceLoadComponent() {
    // Agents still opening files give their names back.
    m_TaskPool.Shutdown();
    m_LoadAssetTaskPool.Shutdown();
}

void ResourceLoadComponent::OnCreate() {
    // Runs first because it registers the component and refreshes the accessors, which the lookup
    // below reads.
    OrinComponent::OnCreate();
    const auto* registered = GameEntry::ResourceLoad();
    // The registered component's count wins: with 3 there and 5 here, three agents are added. The
    // own count serves only when none is registered.
    const int agentCount = registered ? registered->m_LoadResourceAgentCount : m_LoadResourceAgentCount;
    using Self = ResourceLoadComponent;
    for (int i = 0; i < agentCount; ++i)
        m_TaskPool.AddAgent(std::make_unique<LoadResourceAgent>(
            LoadResourceAgent::TaskFinished::Bind<&Self::OnBundleTaskFinished>(this)));
    // The number of asset agents is a constant; the constructor's count sets only the bundle
    // agents.
    for (int i = 0; i < LoadAssetAgentCount; ++i)
        m_LoadAssetTaskPool.AddAgent(std::make_unique<LoadAssetInBundleAgent>(
            LoadAssetInBundleAgent::TaskFinished::Bind<&Self::OnAssetTaskFinished>(this)));
}

void ResourceLoadComponent::OnFrame() {
    const float elapse = engine::Time::deltaTime();
    const float realElapse = engine::Time::unscaledDeltaTime();
    // The pools run before the drain, so a bundle finished in this step can have its callback run
    // in the same frame. An asset task added by that callback gets its first pool update in the
    // next frame.
    m_TaskPool.Update(elapse, realElapse);
    m_LoadAssetTaskPool.Update(elapse, realElapse);
    DrainLoadEvents();
}

void ResourceLoadComponent::DrainLoadEvents() {
    std::lock_guard lock(m_LoadEventsLock);
    // The limit spreads callback work over frames: with a limit of 5 and 12 events waiting, three
    // drains handle 5, 5 and 2. A limit of 0 handles none.
    for (int handled = 0; handled < m_LoadEventCount && !m_LoadEvents.empty(); ++handled) {
        // Moved out and popped before the call, so the event is already off the queue while its
        // callback runs and cannot be delivered twice.
        LoadResourceEvent loadEvent = std::move(m_LoadEvents.front());
        m_LoadEvents.pop_front();
        loadEvent.Invoke();
    }
}

void ResourceLoadComponent::AddLoadEvent(LoadResourceEvent loadEvent) {
    std::lock_guard lock(m_LoadEventsLock);
    m_LoadEvents.push_back(std::move(loadEvent));
}

int ResourceLoadComponent::LoadEventQueueCount() const {
    std::lock_guard lock(m_LoadEventsLock);
    return static_cast<int>(m_LoadEvents.size());
}

void ResourceLoadComponent::ShutDown() {
    // The pool goes first, because it was given raw pointers to the tasks that the map releases
    // next.
    m_TaskPool.Shutdown();
    m_BundleTasks.clear(); // no agent is left to run them
}

// ---- requests ----

void ResourceLoadComponent::AddBundleRequest(const std::string& bundleName, const LoadAssetBundleCallbacks& callbacks,
                                             std::any userData) {
    std::vector<std::string> dependencies = AllDependencies(bundleName);
    // Made before the dependency tasks, since each of them takes a share of it to report to. The
    // dependency list is copied, as the loop still needs it. Two dependencies give three tasks,
    // queued as first dependency, second dependency, main task.
    auto mainTask = std::make_shared<LoadAssetTask>(this, bundleName, dependencies, callbacks, std::move(userData));
    for (const auto& dependency : dependencies) {
        auto task = std::make_shared<LoadDependencyAssetTask>(dependency, mainTask);
        // The map takes its share before the pool sees the raw pointer; without it the task would
        // die at the end of this loop pass.
        m_BundleTasks.emplace(task.get(), task);
        m_TaskPool.AddTask(task.get());
    }
    m_BundleTasks.emplace(mainTask.get(), mainTask);
    m_TaskPool.AddTask(mainTask.get());
}

void ResourceLoadComponent::AddAssetTask(std::shared_ptr<engine::AssetBundle> bundle, const std::string& assetName,
                                         std::any userData) {
    // General loads and asset preloads share this one pair of callbacks; the type of the record in
    // userData tells them apart at the end.
    auto task = std::make_unique<LoadAssetInBundleTask>(std::move(bundle), assetName, *m_LoadAssetCallbacks,
                                                        std::move(userData));
    // Read before the move below, after which task no longer points to anything.
    LoadAssetInBundleTask* raw = task.get();
    m_AssetTasks.emplace(raw, std::move(task));
    m_LoadAssetTaskPool.AddTask(raw);
}

void ResourceLoadComponent::Load(const std::string& fileName, const std::string& bundleName,
                                 const LoadObjectCallback& onLoadEnd) {
    auto info =
        std::make_shared<LoadResourceInfo>(LoadResourceInfo{onLoadEnd, PathUtils::GetAssetName(fileName), bundleName});
    // The record is shared, so the bundle-stage handler can pass the same one on to the asset task
    // without rebuilding it.
    AddBundleRequest(bundleName, *m_LoadAssetBundleCallbacks, std::move(info));
}

void ResourceLoadComponent::LoadSprite(const std::string& fileName, const std::string& bundleName,
                                       const LoadSpriteCallback& onLoadEnd) {
    auto info =
        std::make_shared<LoadSpriteInfo>(LoadSpriteInfo{PathUtils::GetAssetName(fileName), bundleName, onLoadEnd});
    AddBundleRequest(bundleName, *m_LoadSpriteCallbacks, std::move(info));
}

void ResourceLoadComponent::PreloadAssetBundle(const std::string& bundleName, const LoadNameCallback& onLoadEnd) {
    // The asset name stays empty, since a bundle preload stops at the open bundle and reports only
    // the bundle's name.
    auto info = std::make_shared<PreloadResourceInfo>(PreloadResourceInfo{std::string(), bundleName, onLoadEnd});
    AddBundleRequest(bundleName, *m_PreloadAssetBundleCallback, std::move(info));
}

void ResourceLoadComponent::PreloadAsset(const std::string& bundleName, const std::string& assetName,
                                         const LoadNameCallback& onLoadEnd) {
    auto info = std::make_shared<PreloadResourceInfo>(
        PreloadResourceInfo{PathUtils::GetAssetName(assetName), bundleName, onLoadEnd});
    AddBundleRequest(bundleName, *m_PreloadAssetCallback, std::move(info));
}

// The caller's own callbacks go straight to the main task, so its user data can be of any type and
// no asset task follows from here.
void ResourceLoadComponent::LoadEntity(const std::string& bundleName, const std::string&,
                                       const LoadAssetBundleCallbacks& callbacks, std::any userData) {
    AddBundleRequest(bundleName, callbacks, std::move(userData));
}

// Asks the resource manager directly, past the task pools and the event queue, so the result is
// there on return. A path without an asset name, or no manager, gives null.
std::shared_ptr<engine::AssetBundle> ResourceLoadComponent::LoadAssetBundleSync(const std::string& fileName) {
    if (PathUtils::GetAssetName(fileName).empty()) return nullptr;
    auto* mgr = IResourceMgr::Current();
    return mgr ? mgr->LoadAssetBundle(PathUtils::PathToBundleName(fileName)) : nullptr;
}

// Takes the bundle name as given, where the one-argument form derives it from a path.
std::shared_ptr<engine::AssetBundle> ResourceLoadComponent::LoadAssetBundleSync(const std::string& bundleName,
                                                                                const std::string&) {
    auto* mgr = IResourceMgr::Current();
    return mgr ? mgr->LoadAssetBundle(bundleName) : nullptr;
}

// ---- bundle-stage handlers ----

void ResourceLoadComponent::LoadAssetBundleSuccessCallback(std::shared_ptr<engine::AssetBundle> bundle, float,
                                                           const std::any& userData) {
    const auto* info = Record<LoadResourceInfo>(userData);
    if (!info) return;
    // Passing *info on keeps the record's type, which later selects the branch that gives the
    // caller the asset itself.
    AddAssetTask(std::move(bundle), (*info)->PrefabName, *info);
}

void ResourceLoadComponent::LoadAssetBundleFailedCallback(const std::string& bundleName,
                                                          const std::string& errorMessage, const std::any&) {
    engine::Log::Error(bundleName + " load failed , reason : " + errorMessage);
}

void ResourceLoadComponent::LoadSpriteSuccessCallback(std::shared_ptr<engine::AssetBundle> bundle, float,
                                                      const std::any& userData) {
    const auto* info = Record<LoadSpriteInfo>(userData);
    if (!info || !bundle) return;
    // The sprite is loaded right here instead of through an asset task, so its cost falls into the
    // event drain. The caller hears back only when a sprite was found.
    if (auto sprite = bundle->LoadAsset<engine::Sprite>((*info)->PrefabName))
        if ((*info)->OnLoadEnd) (*info)->OnLoadEnd(sprite);
}

void ResourceLoadComponent::PreLoadAssetBundleSuccessCallback(std::shared_ptr<engine::AssetBundle>, float,
                                                              const std::any& userData) {
    const auto* info = Record<PreloadResourceInfo>(userData);
    if (!info) return;
    // The caller gets the name it asked for, not the bundle.
    if ((*info)->OnLoadEnd) (*info)->OnLoadEnd((*info)->BundleName);
}

void ResourceLoadComponent::PreLoadAssetSuccessCallback(std::shared_ptr<engine::AssetBundle> bundle, float,
                                                        const std::any& userData) {
    const auto* info = Record<PreloadResourceInfo>(userData);
    if (!info) return;
    // A new record of another type, not the incoming one: LoadAssetInfo is what makes the asset
    // stage report the asset's name instead of the asset.
    auto assetInfo =
        std::make_shared<LoadAssetInfo>(LoadAssetInfo{(*info)->OnLoadEnd, (*info)->PrefabName, (*info)->BundleName});
    AddAssetTask(std::move(bundle), (*info)->PrefabName, std::move(assetInfo));
}

void ResourceLoadComponent::PreLoadAssetFailedCallback(const std::string& bundleName, const std::string&,
                                                       const std::any&) {
    engine::Log::Error("PreLoadAssetFailedCallback : " + bundleName);
}

// ---- asset-stage handlers ----

void ResourceLoadComponent::LoadAssetSuccessCallback(engine::AssetPtr asset, float, const std::any& userData) {
    // The record's type picks the kind of answer: LoadResourceInfo from Load, LoadAssetInfo from
    // an asset preload. User data of another type is ignored.
    if (const auto* info = Record<LoadResourceInfo>(userData)) {
        if ((*info)->OnLoadEnd) (*info)->OnLoadEnd(asset);
    } else if (const auto* assetInfo = Record<LoadAssetInfo>(userData)) {
        // A null asset is still reported, as an empty name here and as the null pointer in the
        // branch above.
        if ((*assetInfo)->OnLoadEnd) (*assetInfo)->OnLoadEnd(asset ? asset->name() : std::string());
    }
}

void ResourceLoadComponent::LoadAssetFailedCallback(const std::string& assetName, const std::string& errorMessage,
                                                    const std::any&) {
    engine::Log::Error("LoadAssetFailed, assetName is " + assetName + " , reason : " + errorMessage);
}

} // namespace halvor::OrinFramework
