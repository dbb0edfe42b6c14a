// Loads one named asset (of any kind) from an open bundle over several frames for an
// asset-in-bundle task.
#pragma once
#include <memory>

#include "engine/resources/AssetBundle.h"
#include "engine/scene/Delegate.h"
#include "framework/ITaskAgent.h"
#include "framework/LoadResourceTasks.h"

namespace halvor::OrinFramework {

class LoadAssetInBundleAgent : public ITaskAgent<LoadAssetInBundleTask> {
public:
    // Called with a finished task when the agent lets go of it, so its owner can drop it.
    using TaskFinished = engine::Delegate<void(LoadAssetInBundleTask*)>;
    explicit LoadAssetInBundleAgent(TaskFinished onTaskFinished = {}) : m_OnTaskFinished(std::move(onTaskFinished)) {}

    LoadAssetInBundleTask* Task() const override { return m_Task; }
    void Initialize() override {}
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override { Reset(); }
    StartTaskStatus Start(LoadAssetInBundleTask* task) override;
    void Reset() override;

private:
    std::shared_ptr<engine::AssetBundleRequest> m_AssetBundleRequest;
    LoadAssetInBundleTask* m_Task = nullptr;
    TaskFinished m_OnTaskFinished;
};

} // namespace halvor::OrinFramework
