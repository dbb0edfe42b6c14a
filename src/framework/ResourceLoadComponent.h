// The resource load component: opens bundles with their dependencies and loads assets from them over
// several frames. A request runs in two stages on two task pools: resource load agents open the
// bundle and each dependency (entering them into the bundle cache with references), then an
// asset-in-bundle agent loads the named asset. Finished bundle stages wait in a locked event queue
// that the per-frame step drains a bounded number of events at a time.
#pragma once
#include <any>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "assets/AssetLoader.h"
#include "engine/resources/AssetBundle.h"
#include "framework/LoadAssetBundleCallbacks.h"
#include "framework/LoadAssetInBundleAgent.h"
#include "framework/LoadResourceAgent.h"
#include "framework/LoadResourceInfos.h"
#include "framework/LoadResourceTasks.h"
#include "framework/OrinComponent.h"
#include "framework/TaskPool.h"

namespace halvor::OrinFramework {

class ResourceLoadComponent : public OrinComponent, public AssetLoader {
public:
    static constexpr int DefaultLoadResourceAgentCount = 20;
    static constexpr int DefaultLoadEventCount = 20;
    static constexpr int LoadAssetAgentCount = 10;

    // The two counts are the component's settings, fixed when it is created.
    explicit ResourceLoadComponent(int loadResourceAgentCount = DefaultLoadResourceAgentCount,
                                   int loadEventCount = DefaultLoadEventCount);
    ~ResourceLoadComponent() override;

    int LoadResourceAgentCount() const { return m_LoadResourceAgentCount; }
    int LoadEventCount() const { return m_LoadEventCount; }

    // The asset named by the file name (without extension) from the bundle; onLoadEnd gets the object.
    void Load(const std::string& fileName, const std::string& bundleName, const LoadObjectCallback& onLoadEnd) override;
    // A sprite of that name from the bundle, taken at once when the bundle is open.
    void LoadSprite(const std::string& fileName, const std::string& bundleName,
                    const LoadSpriteCallback& onLoadEnd) override;
    // Opens the bundle and its dependencies; onLoadEnd gets the bundle name.
    void PreloadAssetBundle(const std::string& bundleName, const LoadNameCallback& onLoadEnd);
    // Opens the bundle and loads the asset; onLoadEnd gets the loaded object's name.
    void PreloadAsset(const std::string& bundleName, const std::string& assetName, const LoadNameCallback& onLoadEnd);
    // Opens the bundle with the caller's own callbacks and user data.
    void LoadEntity(const std::string& bundleName, const std::string& assetName,
                    const LoadAssetBundleCallbacks& callbacks, std::any userData);
    // At once through the resource manager; no reference is taken. Nothing when the file name has no
    // name part or the bundle cannot be opened.
    std::shared_ptr<engine::AssetBundle> LoadAssetBundleSync(const std::string& fileName);
    std::shared_ptr<engine::AssetBundle> LoadAssetBundleSync(const std::string& bundleName,
                                                             const std::string& assetName);

    void AddLoadEvent(LoadResourceEvent loadEvent);

    void ShutDown() override;

    // For inspection (tests, diagnostics).
    const TaskPool<LoadResourceTaskBase>& BundleTaskPool() const { return m_TaskPool; }
    const TaskPool<LoadAssetInBundleTask>& AssetTaskPool() const { return m_LoadAssetTaskPool; }
    int LoadEventQueueCount() const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void AddBundleRequest(const std::string& bundleName, const LoadAssetBundleCallbacks& callbacks, std::any userData);
    void AddAssetTask(std::shared_ptr<engine::AssetBundle> bundle, const std::string& assetName, std::any userData);
    void DrainLoadEvents();
    void OnBundleTaskFinished(LoadResourceTaskBase* task) { m_BundleTasks.erase(task); }
    void OnAssetTaskFinished(LoadAssetInBundleTask* task) { m_AssetTasks.erase(task); }

    // Bundle-stage handlers.
    void LoadAssetBundleSuccessCallback(std::shared_ptr<engine::AssetBundle> bundle, float costTime,
                                        const std::any& userData);
    void LoadAssetBundleFailedCallback(const std::string& bundleName, const std::string& errorMessage,
                                       const std::any& userData);
    void LoadSpriteSuccessCallback(std::shared_ptr<engine::AssetBundle> bundle, float costTime,
                                   const std::any& userData);
    void PreLoadAssetBundleSuccessCallback(std::shared_ptr<engine::AssetBundle> bundle, float costTime,
                                           const std::any& userData);
    void PreLoadAssetSuccessCallback(std::shared_ptr<engine::AssetBundle> bundle, float costTime,
                                     const std::any& userData);
    void PreLoadAssetFailedCallback(const std::string& bundleName, const std::string& errorMessage,
                                    const std::any& userData);
    // Asset-stage handlers.
    void LoadAssetSuccessCallback(engine::AssetPtr asset, float costTime, const std::any& userData);
    void LoadAssetFailedCallback(const std::string& assetName, const std::string& errorMessage,
                                 const std::any& userData);

    TaskPool<LoadResourceTaskBase> m_TaskPool;
    TaskPool<LoadAssetInBundleTask> m_LoadAssetTaskPool;
    std::deque<LoadResourceEvent> m_LoadEvents;
    mutable std::recursive_mutex m_LoadEventsLock; // re-entrant: a drained callback may queue again
    int m_LoadResourceAgentCount;
    int m_LoadEventCount;
    std::unique_ptr<LoadAssetBundleCallbacks> m_LoadAssetBundleCallbacks;
    std::unique_ptr<LoadAssetBundleCallbacks> m_LoadSpriteCallbacks;
    std::unique_ptr<LoadAssetBundleCallbacks> m_PreloadAssetBundleCallback;
    std::unique_ptr<LoadAssetBundleCallbacks> m_PreloadAssetCallback;
    std::unique_ptr<LoadAssetCallbacks> m_LoadAssetCallbacks;
    // The tasks the pools hold by pointer; a task goes when its agent lets go of it finished.
    std::unordered_map<LoadResourceTaskBase*, std::shared_ptr<LoadResourceTaskBase>> m_BundleTasks;
    std::unordered_map<LoadAssetInBundleTask*, std::unique_ptr<LoadAssetInBundleTask>> m_AssetTasks;
};

} // namespace halvor::OrinFramework
