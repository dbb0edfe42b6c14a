// The work items of the resource load component. Bundle tasks open one bundle each: a main task for
// the requested bundle, one dependency task per dependency that reports to its main task. An
// asset-in-bundle task loads one named asset from a bundle that is already open. A finished main
// task queues a LoadResourceEvent, whose success callback the component runs on a later drain.
#pragma once
#include <any>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/resources/AssetBundle.h"
#include "framework/TaskBase.h"
#include "framework/LoadAssetBundleCallbacks.h"

namespace halvor::OrinFramework {

class LoadResourceAgent;
class LoadAssetInBundleAgent;
class ResourceLoadComponent;

enum class LoadResourceStatus { Success, NotExist };

using LoadClock = std::chrono::steady_clock;

// A finished main task waiting in the component's queue for its success callback.
struct LoadResourceEvent {
    LoadAssetBundleSuccessCallback m_LoadAssetBundleSuccessCallback;
    std::shared_ptr<engine::AssetBundle> m_AssetBundleInfo;
    float m_CostTime = 0;
    std::any m_UserData;

    void Invoke() const {
        if (m_LoadAssetBundleSuccessCallback)
            m_LoadAssetBundleSuccessCallback(m_AssetBundleInfo, m_CostTime, m_UserData);
    }
};

class LoadResourceTaskBase : public TaskBase {
public:
    LoadResourceTaskBase(std::string assetBundleName, std::vector<std::string> dependencyAssetNames);

    const std::string& AssetBundleName() const { return m_AssetBundleName; }
    const std::vector<std::string>& DependencyAssetNames() const { return m_DependencyAssetNames; }
    const std::vector<std::shared_ptr<engine::AssetBundle>>& DependencyAssetsBundles() const {
        return m_DependencyAssetsBundles;
    }

    const std::optional<LoadClock::time_point>& StartTime() const { return m_StartTime; }
    void SetStartTime(std::optional<LoadClock::time_point> time) { m_StartTime = time; }

    virtual void OnLoadAssetSuccess(LoadResourceAgent* agent, const std::shared_ptr<engine::AssetBundle>& assetBundle,
                                    float costTime);
    // Logs "OnLoadAssetFailure : " and the message; nobody is called back.
    virtual void OnLoadAssetFailure(LoadResourceAgent* agent, LoadResourceStatus status,
                                    const std::string& errorMessage);
    virtual void OnLoadDependencyAsset(LoadResourceAgent* agent, const std::string& dependencyAssetName,
                                       const std::shared_ptr<engine::AssetBundle>& dependencyAssetBundle,
                                       float costTime);

private:
    std::optional<LoadClock::time_point> m_StartTime;
    std::string m_AssetBundleName;
    std::vector<std::string> m_DependencyAssetNames;
    std::vector<std::shared_ptr<engine::AssetBundle>> m_DependencyAssetsBundles;
};

// The requested bundle; its success goes to the owner's event queue.
class LoadAssetTask : public LoadResourceTaskBase {
public:
    LoadAssetTask(ResourceLoadComponent* owner, std::string assetBundleName,
                  std::vector<std::string> dependencyAssetNames, LoadAssetBundleCallbacks loadAssetBundleCallbacks,
                  std::any userData);

    void OnLoadAssetSuccess(LoadResourceAgent* agent, const std::shared_ptr<engine::AssetBundle>& assetBundle,
                            float costTime) override;
    void OnLoadDependencyAsset(LoadResourceAgent* agent, const std::string& dependencyAssetName,
                               const std::shared_ptr<engine::AssetBundle>& dependencyAssetBundle,
                               float costTime) override;

private:
    ResourceLoadComponent* m_Owner;
    LoadAssetBundleCallbacks m_LoadAssetBundleCallbacks;
    std::any m_UserData;
    float m_TotalCostTime = 0;
};

// One dependency of a main task; reports its bundle to the main task.
class LoadDependencyAssetTask : public LoadResourceTaskBase {
public:
    LoadDependencyAssetTask(std::string assetBundleName, std::shared_ptr<LoadAssetTask> mainTask);

    void OnLoadAssetSuccess(LoadResourceAgent* agent, const std::shared_ptr<engine::AssetBundle>& assetBundle,
                            float costTime) override;

private:
    std::shared_ptr<LoadAssetTask> m_MainTask; // shared: the main task may finish first
};

// One asset to load from an open bundle.
class LoadAssetInBundleTask : public TaskBase {
public:
    LoadAssetInBundleTask(std::shared_ptr<engine::AssetBundle> assetBundle, std::string assetName,
                          LoadAssetCallbacks loadAssetCallbacks, std::any userData);

    const std::shared_ptr<engine::AssetBundle>& AssetBundle() const { return m_AssetBundle; }
    const std::string& AssetName() const { return m_AssetName; }
    const std::optional<LoadClock::time_point>& StartTime() const { return m_StartTime; }
    void SetStartTime(std::optional<LoadClock::time_point> time) { m_StartTime = time; }

    void OnLoadAssetSuccess(LoadAssetInBundleAgent* agent, const engine::AssetPtr& asset, float costTime);
    // Calls the failure callback, then logs "OnLoadAssetInBundleFailure : " and the message.
    void OnLoadAssetFailure(LoadAssetInBundleAgent* agent, LoadResourceStatus status, const std::string& errorMessage);

private:
    std::optional<LoadClock::time_point> m_StartTime;
    std::shared_ptr<engine::AssetBundle> m_AssetBundle;
    std::string m_AssetName;
    LoadAssetCallbacks m_LoadAssetCallbacks;
    std::any m_UserData;
};

// Seconds from a start time to now; 0 when there is none.
float SecondsSince(const std::optional<LoadClock::time_point>& start);

} // namespace halvor::OrinFramework
