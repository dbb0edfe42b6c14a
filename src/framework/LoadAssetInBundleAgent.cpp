/*
 * Runs one task at a time: Start begins an asynchronous load from the task's bundle, Update polls
 * that load and reports its result to the task, and Reset frees the agent. A task is marked done
 * only after its callback has run, and Reset passes on finished tasks alone.
 */
#include "framework/LoadAssetInBundleAgent.h"

namespace halvor::OrinFramework {

StartTaskStatus LoadAssetInBundleAgent::Start(LoadAssetInBundleTask* task) {
    m_Task = task;
    m_Task->SetStartTime(LoadClock::now());
    if (m_Task->AssetBundle()) m_AssetBundleRequest = m_Task->AssetBundle()->LoadAssetAsync(m_Task->AssetName());
    if (!m_AssetBundleRequest) {
        // No bundle to load from: the same outcome as an asset the bundle lacks.
        m_Task->OnLoadAssetFailure(this, LoadResourceStatus::NotExist, m_Task->AssetName() + " not exsit!");
        m_Task->SetDone(true);
        return StartTaskStatus::Done;
    }
    return StartTaskStatus::CanResume;
}

void LoadAssetInBundleAgent::Update(float, float) {
    if (!m_AssetBundleRequest || !m_AssetBundleRequest->IsDone()) return;
    // Emptying the member first makes a further Update return early, so one request is reported
    // once.
    auto request = std::move(m_AssetBundleRequest);
    if (const auto& asset = request->asset()) {
        m_Task->OnLoadAssetSuccess(this, asset, SecondsSince(m_Task->StartTime()));
    } else {
        m_Task->OnLoadAssetFailure(this, LoadResourceStatus::NotExist, m_Task->AssetName() + " not exsit!");
    }
    m_Task->SetDone(true);
}

void LoadAssetInBundleAgent::Reset() {
    m_AssetBundleRequest.reset();
    LoadAssetInBundleTask* task = m_Task;
    // Cleared before the handler runs, because the handler may drop the task.
    m_Task = nullptr;
    if (task && task->Done() && m_OnTaskFinished) m_OnTaskFinished(task);
}

} // namespace halvor::OrinFramework
