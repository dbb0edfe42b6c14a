// The download component: files fetched over HTTP into local paths by a pool of agents (three at a
// time by default), resumed from their ".download" files, reported through four events, with a speed
// counter, and paused when a failure shows there is no network or no room left on the disk.
#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Delegate.h"
#include "framework/DownloadAgent.h"
#include "framework/DownloadCounter.h"
#include "framework/DownloadEventArgs.h"
#include "framework/DownloadTask.h"
#include "framework/OrinComponent.h"
#include "framework/TaskPool.h"

namespace halvor::OrinFramework {

class DownloadComponent : public OrinComponent {
public:
    static constexpr int OneMegaBytes = 1048576;

    template <class E> using Event = engine::MulticastDelegate<void(DownloadComponent*, const E&)>;

    DownloadComponent();
    ~DownloadComponent() override;

    // The new task's serial id. Errors "downloadPath is null" / "downloadUri is null".
    int AddDownload(const std::string& downloadPath, const std::string& downloadUri, bool needRemoveOldFile,
                    std::any userData);
    // The same, and the success notice carries the finished file's MD5, taken by the writer as the bytes
    // go to disk (a resumed file's existing part once, first): checking it costs no second reading.
    // With the file's expected length (0: unknown), a transfer that passes it fails at once.
    int AddDownloadWithMd5(const std::string& downloadPath, const std::string& downloadUri, bool needRemoveOldFile,
                           std::any userData, std::int64_t expectedLength = 0);
    // No task starts or progresses while paused.
    void SetDownloadPause(bool pause) { m_TaskPool.SetPaused(pause); }
    bool Paused() const { return m_TaskPool.Paused(); }
    // Bytes per second.
    float CurrentSpeed() const { return m_DownloadCounter.CurrentSpeed(); }

    // Settings for the tasks added from now on.
    int FlushSize() const { return m_FlushSize; }
    void SetFlushSize(int flushSize) { m_FlushSize = flushSize; }
    float Timeout() const { return m_Timeout; }
    void SetTimeout(float seconds) { m_Timeout = seconds; }
    DownloadTask::LowSpeed LowSpeed() const { return m_LowSpeed; }
    void SetLowSpeed(DownloadTask::LowSpeed rule) { m_LowSpeed = rule; }

    int TotalAgentCount() const { return m_TaskPool.TotalAgentCount(); }
    int WorkingAgentCount() const { return m_TaskPool.WorkingAgentCount(); }
    int WaitingTaskCount() const { return m_TaskPool.WaitingTaskCount(); }
    // Tasks not finished yet, waiting or running.
    bool HasPendingDownloads() const;

    Event<DownloadStartEventArgs>& DownloadStart() { return m_DownloadStartEventHandler; }
    Event<DownloadUpdateEventArgs>& DownloadUpdate() { return m_DownloadUpdateEventHandler; }
    Event<DownloadSuccessEventArgs>& DownloadSuccess() { return m_DownloadSuccessEventHandler; }
    Event<DownloadFailureEventArgs>& DownloadFailure() { return m_DownloadFailureEventHandler; }

    void ShutDown() override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    int Add(const std::string& downloadPath, const std::string& downloadUri, bool needRemoveOldFile, std::any userData,
            bool keepMd5, std::int64_t expectedLength);
    template <class E> E Record(const DownloadAgent& agent) const;
    void OnDownloadAgentStart(DownloadAgent* agent);
    void OnDownloadAgentUpdate(DownloadAgent* agent, std::int64_t lastDownloadedLength);
    void OnDownloadAgentSuccess(DownloadAgent* agent, std::int64_t lastDownloadedLength);
    void OnDownloadAgentFailure(DownloadAgent* agent, const std::string& errorMessage);

    TaskPool<DownloadTask> m_TaskPool;
    int m_FlushSize = OneMegaBytes;
    float m_Timeout = 30;
    // Slower than 1 KiB/s for 30 s: the connection is as good as gone.
    DownloadTask::LowSpeed m_LowSpeed{1024, 30};
    static constexpr int m_DownloadAgentHelperCount = 3;
    DownloadCounter m_DownloadCounter{1, 5};
    Event<DownloadStartEventArgs> m_DownloadStartEventHandler;
    Event<DownloadUpdateEventArgs> m_DownloadUpdateEventHandler;
    Event<DownloadSuccessEventArgs> m_DownloadSuccessEventHandler;
    Event<DownloadFailureEventArgs> m_DownloadFailureEventHandler;
    std::vector<std::unique_ptr<DownloadTask>> m_Tasks;
};

} // namespace halvor::OrinFramework
