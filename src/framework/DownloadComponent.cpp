/*
 * Owns the download tasks and the agents that work on them, and turns what the agents report into
 * the component's events. A task enters through Add, which hands the pool a raw pointer and keeps
 * ownership in m_Tasks; OnFrame then drives the pool and the speed counter. The agents call back
 * into the OnDownloadAgent methods, which feed the counter and raise events built from the agent's
 * current task. A failure that shows no network or a full disk pauses the whole pool, and it stays
 * paused until SetDownloadPause(false).
 */
#include "framework/DownloadComponent.h"

#include <algorithm>

#include "app/EventManager.h"
#include "app/Events.h"
#include "engine/scene/Time.h"
#include "framework/GameFrameworkException.h"

namespace halvor::OrinFramework {
namespace {

// The failures that mean there is no network at all.
bool IsNoNetwork(const std::string& errorMessage) {
    // Compares the whole text, so a message with anything added to it, or another failure such as
    // "Download too slow", leaves the pool running.
    return errorMessage == "Cannot resolve destination host" || errorMessage == "No Internet Connection";
}

} // namespace

DownloadComponent::DownloadComponent() = default;

// m_Tasks is declared after the pool and so destroyed before it, while agents hold raw task
// pointers; the pool is therefore shut down first.
DownloadComponent::~DownloadComponent() { m_TaskPool.Shutdown(); }

void DownloadComponent::OnCreate() {
    OrinComponent::OnCreate();
    // Overwrites a flush size set before OnCreate.
    m_FlushSize = OneMegaBytes;
    m_DownloadCounter = DownloadCounter(1, 5);
    for (int i = 0; i < m_DownloadAgentHelperCount; ++i) {
        auto agent = std::make_unique<DownloadAgent>();
        using Self = DownloadComponent;
        agent->DownloadAgentStart = engine::Delegate<void(DownloadAgent*)>::Bind<&Self::OnDownloadAgentStart>(this);
        agent->DownloadAgentUpdate =
            engine::Delegate<void(DownloadAgent*, std::int64_t)>::Bind<&Self::OnDownloadAgentUpdate>(this);
        agent->DownloadAgentSuccess =
            engine::Delegate<void(DownloadAgent*, std::int64_t)>::Bind<&Self::OnDownloadAgentSuccess>(this);
        agent->DownloadAgentFailure =
            engine::Delegate<void(DownloadAgent*, const std::string&)>::Bind<&Self::OnDownloadAgentFailure>(this);
        m_TaskPool.AddAgent(std::move(agent));
    }
}

void DownloadComponent::OnFrame() {
    const float elapse = engine::Time::deltaTime();
    const float realElapse = engine::Time::unscaledDeltaTime();
    m_TaskPool.Update(elapse, realElapse);
    m_DownloadCounter.Update(elapse, realElapse);
    // Last in the frame, because the notices raised by agents read the task through agent->Task().
    m_TaskPool.DropFinished(m_Tasks);
}

void DownloadComponent::ShutDown() {
    // Before the tasks are freed, as the pool and its agents only point to them.
    m_TaskPool.Shutdown();
    m_Tasks.clear();
    m_DownloadCounter.Reset();
}

int DownloadComponent::AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                                   bool needRemoveOldFile, std::any userData) {
    return Add(downloadPath, downloadUri, needRemoveOldFile, std::move(userData), false, 0);
}

int DownloadComponent::AddDownloadWithMd5(const std::string& downloadPath, const std::string& downloadUri,
                                          bool needRemoveOldFile, std::any userData, std::int64_t expectedLength) {
    return Add(downloadPath, downloadUri, needRemoveOldFile, std::move(userData), true, expectedLength);
}

int DownloadComponent::Add(const std::string& downloadPath, const std::string& downloadUri, bool needRemoveOldFile,
                           std::any userData, bool keepMd5, std::int64_t expectedLength) {
    if (downloadPath.empty()) throw GameFrameworkException("downloadPath is null");
    if (downloadUri.empty()) throw GameFrameworkException("downloadUri is null");
    // The task takes the flush size, timeout and low-speed rule as they are now; later setter
    // calls don't reach it.
    auto task = std::make_unique<DownloadTask>(downloadPath, downloadUri, m_FlushSize, m_Timeout, m_LowSpeed,
                                               std::move(userData), needRemoveOldFile, keepMd5, expectedLength);
    // Read now, since the task pointer is moved away below.
    const int serialId = task->SerialId();
    m_TaskPool.AddTask(task.get());
    m_Tasks.push_back(std::move(task));
    return serialId;
}

bool DownloadComponent::HasPendingDownloads() const {
    // A finished task can stay in m_Tasks until the next OnFrame, so a non-empty list alone proves
    // nothing.
    return std::any_of(m_Tasks.begin(), m_Tasks.end(), [](const auto& task) { return !task->Done(); });
}

template <class E> E DownloadComponent::Record(const DownloadAgent& agent) const {
    const DownloadTask& task = *agent.Task();
    E e;
    e.SerialId = task.SerialId();
    e.DownloadPath = task.DownloadPath();
    e.DownloadUri = task.DownloadUri();
    // Includes the resumed part: 600 bytes on disk plus 400 received gives 1000.
    e.CurrentLength = agent.CurrentLength();
    e.UserData = task.UserData();
    return e;
}

void DownloadComponent::OnDownloadAgentStart(DownloadAgent* agent) {
    if (m_DownloadStartEventHandler.Empty()) return;
    m_DownloadStartEventHandler(this, Record<DownloadStartEventArgs>(*agent));
}

void DownloadComponent::OnDownloadAgentUpdate(DownloadAgent* agent, std::int64_t lastDownloadedLength) {
    // Comes before the listener check, so the speed is right even when nobody listens.
    m_DownloadCounter.RecordDownloadedLength(lastDownloadedLength);
    if (m_DownloadUpdateEventHandler.Empty()) return;
    m_DownloadUpdateEventHandler(this, Record<DownloadUpdateEventArgs>(*agent));
}

void DownloadComponent::OnDownloadAgentSuccess(DownloadAgent* agent, std::int64_t /*lastDownloadedLength*/) {
    if (m_DownloadSuccessEventHandler.Empty()) return;
    auto e = Record<DownloadSuccessEventArgs>(*agent);
    e.Md5 = agent->Md5();
    m_DownloadSuccessEventHandler(this, e);
}

void DownloadComponent::OnDownloadAgentFailure(DownloadAgent* agent, const std::string& errorMessage) {
    if (!m_DownloadFailureEventHandler.Empty()) {
        const DownloadTask& task = *agent->Task();
        // Built by hand because this event has an error message and no CurrentLength, which Record
        // needs.
        m_DownloadFailureEventHandler(this,
                                      DownloadFailureEventArgs{task.SerialId(), task.DownloadPath(), task.DownloadUri(),
                                                               errorMessage, task.UserData()});
    }
    // Runs after the listeners, so a handler that unpauses the pool is overruled here.
    if (IsNoNetwork(errorMessage)) {
        EventManager::Shared().QueueSimpleEvent(Events::DownloadFailByNoNetwork);
        m_TaskPool.SetPaused(true);
    } else if (agent->OutOfSpace()) {
        // No download can be written until the player makes room; the screen says so.
        EventManager::Shared().QueueSimpleEvent(Events::DickFull);
        m_TaskPool.SetPaused(true);
    }
}

} // namespace halvor::OrinFramework
