#include "framework/LoadResourceTasks.h"

#include <algorithm>

#include "engine/scene/Log.h"
#include "framework/ResourceLoadComponent.h"

namespace halvor::OrinFramework {

// Start times are cleared while a task waits, hence the check for an absent one.
float SecondsSince(const std::optional<LoadClock::time_point>& start) {
    if (!start) return 0;
    return std::chrono::duration<float>(LoadClock::now() - *start).count();
}

LoadResourceTaskBase::LoadResourceTaskBase(std::string assetBundleName, std::vector<std::string> dependencyAssetNames)
    : TaskBase(NextSerialId<LoadResourceTaskBase>()), m_AssetBundleName(std::move(assetBundleName)),
      m_DependencyAssetNames(std::move(dependencyAssetNames)) {}

void LoadResourceTaskBase::OnLoadAssetSuccess(LoadResourceAgent*, const std::shared_ptr<engine::AssetBundle>&, float) {}

void LoadResourceTaskBase::OnLoadAssetFailure(LoadResourceAgent*, LoadResourceStatus, const std::string& errorMessage) {
    engine::Log::Error("OnLoadAssetFailure : " + errorMessage);
}

void LoadResourceTaskBase::OnLoadDependencyAsset(LoadResourceAgent*, const std::string&,
                                                 const std::shared_ptr<engine::AssetBundle>& dependencyAssetBundle,
                                                 float) {
    // Compares bundle pointers, so a bundle reported twice is held once. The list keeps shared
    // ownership of each bundle for the life of the task.
    if (std::find(m_DependencyAssetsBundles.begin(), m_DependencyAssetsBundles.end(), dependencyAssetBundle) ==
        m_DependencyAssetsBundles.end())
        m_DependencyAssetsBundles.push_back(dependencyAssetBundle);
}

LoadAssetTask::LoadAssetTask(ResourceLoadComponent* owner, std::string assetBundleName,
                             std::vector<std::string> dependencyAssetNames,
                             LoadAssetBundleCallbacks loadAssetBundleCallbacks, std::any userData)
    : LoadResourceTaskBase(std::move(assetBundleName), std::move(dependencyAssetNames)), m_Owner(owner),
      m_LoadAssetBundleCallbacks(std::move(loadAssetBundleCallbacks)), m_UserData(std::move(userData)) {}

void LoadAssetTask::OnLoadAssetSuccess(LoadResourceAgent*, const std::shared_ptr<engine::AssetBundle>& assetBundle,
                                       float costTime) {
    // The total is a sum of load times, not time on the clock: dependencies of 0.2 and 0.3 seconds
    // and an own load of 0.5 give 1.0, even if the dependencies loaded side by side.
    m_TotalCostTime += costTime;
    // The event takes its own copies of callback, time and user data, so it outlives this task.
    // Without an owner there is no queue and the success is dropped.
    if (m_Owner)
        m_Owner->AddLoadEvent(
            LoadResourceEvent{m_LoadAssetBundleCallbacks.SuccessCallback(), assetBundle, m_TotalCostTime, m_UserData});
}

void LoadAssetTask::OnLoadDependencyAsset(LoadResourceAgent* agent, const std::string& dependencyAssetName,
                                          const std::shared_ptr<engine::AssetBundle>& dependencyAssetBundle,
                                          float costTime) {
    // The base method does not say whether it added the bundle, so a change in list size tells. A
    // repeated bundle leaves the size alone and its time is not counted again.
    const auto before = DependencyAssetsBundles().size();
    LoadResourceTaskBase::OnLoadDependencyAsset(agent, dependencyAssetName, dependencyAssetBundle, costTime);
    if (DependencyAssetsBundles().size() != before) m_TotalCostTime += costTime;
}

// Passes on no dependency names, so a dependency task never waits for other bundles to be cached.
LoadDependencyAssetTask::LoadDependencyAssetTask(std::string assetBundleName, std::shared_ptr<LoadAssetTask> mainTask)
    : LoadResourceTaskBase(std::move(assetBundleName), {}), m_MainTask(std::move(mainTask)) {}

void LoadDependencyAssetTask::OnLoadAssetSuccess(LoadResourceAgent* agent,
                                                 const std::shared_ptr<engine::AssetBundle>& assetBundle,
                                                 float costTime) {
    if (m_MainTask) m_MainTask->OnLoadDependencyAsset(agent, AssetBundleName(), assetBundle, costTime);
}

LoadAssetInBundleTask::LoadAssetInBundleTask(std::shared_ptr<engine::AssetBundle> assetBundle, std::string assetName,
                                             LoadAssetCallbacks loadAssetCallbacks, std::any userData)
    : TaskBase(NextSerialId<LoadAssetInBundleTask>()), m_AssetBundle(std::move(assetBundle)), m_AssetName(std::move(assetName)),
      m_LoadAssetCallbacks(std::move(loadAssetCallbacks)), m_UserData(std::move(userData)) {}

void LoadAssetInBundleTask::OnLoadAssetSuccess(LoadAssetInBundleAgent*, const engine::AssetPtr& asset, float costTime) {
    // Success has no default to fall back on, so an empty callback must be tested for; the failure
    // callback below can be called unchecked.
    if (const auto& success = m_LoadAssetCallbacks.SuccessCallback()) success(asset, costTime, m_UserData);
}

void LoadAssetInBundleTask::OnLoadAssetFailure(LoadAssetInBundleAgent*, LoadResourceStatus,
                                               const std::string& errorMessage) {
    m_LoadAssetCallbacks.FailureCallback()(m_AssetName, errorMessage, m_UserData);
    engine::Log::Error("OnLoadAssetInBundleFailure : " + errorMessage);
}

} // namespace halvor::OrinFramework
