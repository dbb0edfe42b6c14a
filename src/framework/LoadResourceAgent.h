// Opens one bundle for a bundle task: from the bundle cache when it is there, otherwise from its file
// over several frames. A task waits while one of its dependencies is not cached yet or while another
// agent is opening the same bundle, so no bundle file is ever opened twice at once.
#pragma once
#include <memory>
#include <set>
#include <string>

#include "engine/resources/AssetBundle.h"
#include "engine/scene/Delegate.h"
#include "framework/ITaskAgent.h"
#include "framework/LoadResourceTasks.h"

namespace halvor::OrinFramework {

class LoadResourceAgent : public ITaskAgent<LoadResourceTaskBase> {
public:
    // Called with a finished task when the agent lets go of it, so its owner can drop it.
    using TaskFinished = engine::Delegate<void(LoadResourceTaskBase*)>;
    explicit LoadResourceAgent(TaskFinished onTaskFinished = {}) : m_OnTaskFinished(std::move(onTaskFinished)) {}

    LoadResourceTaskBase* Task() const override { return m_Task; }
    void Initialize() override {}
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;
    StartTaskStatus Start(LoadResourceTaskBase* task) override;
    void Reset() override;

    // Bundle names some agent is opening now.
    static const std::set<std::string>& LoadingResourceNames() { return s_LoadingResourceNames; }

private:
    LoadResourceTaskBase* m_Task = nullptr;
    std::shared_ptr<engine::AssetBundleCreateRequest> m_FileAssetBundleCreateRequest;
    TaskFinished m_OnTaskFinished;
    static inline std::set<std::string> s_LoadingResourceNames;
};

} // namespace halvor::OrinFramework
