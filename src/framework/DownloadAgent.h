// Drives one download task at a time: resumes or creates the ".download" file, streams the body into
// it, notices a stalled or too slow transfer on unscaled time and one past its length, and on success
// puts the file in place of the target (the disk work in the background; success is reported in the
// first frame after it is done).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Delegate.h"
#include "framework/DownloadFileStream.h"
#include "framework/DownloadTask.h"
#include "framework/ITaskAgent.h"

namespace engine {
class HttpRequest;
}

namespace halvor::OrinFramework {

class DownloadAgent;

// The agent's streaming receiver: each chunk of the body on the main thread.
class DownloadHandler {
public:
    explicit DownloadHandler(DownloadAgent* agent) : m_DownloadAgent(agent) {}
    // False stops the transfer.
    bool ReceiveData(const std::uint8_t* data, std::size_t dataLength);

private:
    DownloadAgent* m_DownloadAgent;
};

class DownloadAgent : public ITaskAgent<DownloadTask> {
public:
    static constexpr const char* TimeoutMessage = "下载超时了";
    // The low-speed rule of the task was not met.
    static constexpr const char* TooSlowMessage = "Download too slow";
    // More bytes arrived than the server announced or the task expects; the partial data is dropped.
    static constexpr const char* TooLongMessage = "Download longer than its expected length";

    DownloadAgent();
    ~DownloadAgent() override;

    engine::Delegate<void(DownloadAgent*)> DownloadAgentStart;
    engine::Delegate<void(DownloadAgent*, std::int64_t)> DownloadAgentUpdate;
    engine::Delegate<void(DownloadAgent*, std::int64_t)> DownloadAgentSuccess;
    engine::Delegate<void(DownloadAgent*, const std::string&)> DownloadAgentFailure;

    DownloadTask* Task() const override { return m_Task; }
    // Resume offset plus the bytes received since this agent started the task.
    std::int64_t CurrentLength() const { return m_StartLength + m_DownloadedLength; }
    std::int64_t StartLength() const { return m_StartLength; }
    std::int64_t DownloadedLength() const { return m_DownloadedLength; }
    std::int64_t SavedLength() const { return m_SavedLength; }
    float WaitTime() const { return m_WaitTime; }
    // In the failure notice: the disk had no room for the file.
    bool OutOfSpace() const { return m_OutOfSpace; }
    // In the success notice of a task that keeps its MD5: the finished file's, as hex digits.
    const std::string& Md5() const { return m_Md5; }

    void Initialize() override {}
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;
    StartTaskStatus Start(DownloadTask* task) override;
    void Reset() override;

private:
    friend class DownloadHandler;
    // Opens the task's ".download" file at its end, or anew.
    void OpenFile(bool append);
    bool OnReceive(const std::uint8_t* data, std::size_t size);
    // The low-speed rule, while the transfer runs.
    void CheckSpeed(float realElapseSeconds);
    // The length of the answer its headers give (Content-Length, else Content-Range), 0 when unknown.
    std::int64_t AnnouncedLength() const;
    // Whether `size` more bytes of this transfer pass what it may bring: the answer's announced length
    // or the task's expected length.
    bool PassesLength(std::size_t size) const;
    // Fails the task and removes its partial data, which cannot be resumed from.
    void FailDiscarding(const std::string& errorMessage);
    // A file error fails the task; a full disk also drops the partial data, which only keeps it full.
    void FailOnFileError(const std::exception& error);
    void OnDownloadComplete(std::int64_t downloadedLength);
    // The file was put in place of the target in the background: success, or the failure it met.
    void OnFileReplaced();
    void OnDownloadFailure(const std::string& errorMessage);
    void ReleaseRequest();
    void CloseFile();

    DownloadTask* m_Task = nullptr;
    std::unique_ptr<DownloadFileStream> m_FileStream;
    int m_WaitFlushSize = 0;
    float m_WaitTime = 0;
    float m_SpeedTime = 0;         // unscaled time of the low-speed rule's current period
    std::int64_t m_SpeedBytes = 0; // bytes received in it
    std::int64_t m_StartLength = 0;
    std::int64_t m_DownloadedLength = 0;
    std::int64_t m_AnnouncedLength = 0; // read once, at the answer's first byte
    std::int64_t m_SavedLength = 0;
    std::string m_Md5;
    std::shared_ptr<engine::HttpRequest> m_WebRequest;
    DownloadHandler m_DownloadHandler{this};
    bool m_OutOfSpace = false;
    bool m_Replacing = false; // the completed file is going in place of the target
    bool m_Disposed = false;
};

} // namespace halvor::OrinFramework
