/*
 * Downloads one task at a time into a temporary file beside the target and resumes from whatever
 * an earlier attempt left there. Start opens the file and sends the request, received chunks go
 * through OnReceive, and Update watches for silence, low speed and the end of the request. When
 * the lengths agree the stream is told to finish under the target's name, and Update polls until
 * that is done. Failures meet in OnDownloadFailure, which keeps the partial file; FailDiscarding
 * removes it as well.
 */
#include "framework/DownloadAgent.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/io/HttpRequest.h"
#include "engine/scene/Log.h"
#include "framework/GameFrameworkException.h"

namespace halvor::OrinFramework {
namespace {

namespace fs = std::filesystem;

constexpr const char* TemporarySuffix = ".download";

} // namespace

bool DownloadHandler::ReceiveData(const std::uint8_t* data, std::size_t dataLength) {
    return m_DownloadAgent->OnReceive(data, dataLength);
}

DownloadAgent::DownloadAgent() = default;

DownloadAgent::~DownloadAgent() { Shutdown(); }

StartTaskStatus DownloadAgent::Start(DownloadTask* task) {
    if (!task) throw GameFrameworkException("Task is invalid.");
    m_Task = task;
    m_Task->SetStatus(TaskStatus::Doing);
    const std::string temporaryPath = m_Task->DownloadPath() + TemporarySuffix;
    try {
        // A leftover partial file is either dropped at the task's wish or continued by appending.
        if (m_Task->NeedRemoveOldFile() && fs::exists(temporaryPath)) fs::remove(temporaryPath);
        if (fs::exists(temporaryPath)) {
            OpenFile(/*append=*/true);
        } else {
            const fs::path directory = fs::path(m_Task->DownloadPath()).parent_path();
            if (directory.empty()) throw std::runtime_error("downloadPath is invalid : " + m_Task->DownloadPath());
            if (!fs::exists(directory)) fs::create_directories(directory);
            OpenFile(/*append=*/false);
        }
        // With 1000 bytes on disk both lengths start at 1000 and the request asks for
        // "bytes=1000-". m_DownloadedLength counts this attempt alone, m_SavedLength the whole
        // file.
        m_StartLength = m_SavedLength = m_FileStream->OpenedLength();
        m_DownloadedLength = 0;
        m_OutOfSpace = false;
        m_SpeedTime = 0;
        m_SpeedBytes = 0;
        if (DownloadAgentStart) DownloadAgentStart(this);

        m_WebRequest = engine::HttpRequest::Get(m_Task->DownloadUri());
        if (m_StartLength == 0)
            engine::Log::Info("downloadUri : " + m_Task->DownloadUri());
        else
            m_WebRequest->SetRequestHeader("Range", "bytes=" + std::to_string(m_StartLength) + "-");
        // The receiver points at a member of this agent, so the agent must stay in place while the
        // request lives.
        m_WebRequest->SetReceiver([handler = &m_DownloadHandler](const std::uint8_t* data, std::size_t size) {
            return handler->ReceiveData(data, size);
        });
        m_WebRequest->Send();
        return StartTaskStatus::CanResume;
    } catch (const std::exception& e) {
        OnDownloadFailure(e.what());
        return StartTaskStatus::UnknownError;
    }
}

void DownloadAgent::OpenFile(bool append) {
    // Just under FlushSize bytes can be waiting when another chunk arrives, so the buffer has room
    // for both. A negative flush size counts as zero.
    const auto bufferSize = static_cast<std::size_t>(std::max(m_Task->FlushSize(), 0)) + engine::HttpRequest::MaxChunk;
    m_FileStream.reset(); // a file open before is closed first: the new one may replace it
    m_FileStream = std::make_unique<DownloadFileStream>(m_Task->DownloadPath() + TemporarySuffix, append, bufferSize,
                                                        m_Task->KeepMd5());
}

bool DownloadAgent::OnReceive(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || !m_WebRequest || !m_Task) return true;
    const auto n = static_cast<int>(size);
    try {
        if (m_DownloadedLength == 0) {
            // A server that ignores the range sends the whole file: it replaces the partial data.
            if (m_StartLength > 0 && m_WebRequest->responseCode() == 200) {
                OpenFile(/*append=*/false);
                m_StartLength = m_SavedLength = 0;
                m_WaitFlushSize = 0;
            }
            m_AnnouncedLength = AnnouncedLength(); // the headers are complete with the first byte
        }
        // Checked before writing, so the chunk that goes too far never reaches the file.
        if (PassesLength(size)) {
            FailDiscarding(TooLongMessage);
            return false;
        }
        m_FileStream->Write(data, size);
        m_WaitTime = 0;
        // Counted after the write has returned; if it throws, the chunk is not taken as saved.
        m_SavedLength += n;
        m_WaitFlushSize += n;
        if (m_WaitFlushSize >= m_Task->FlushSize()) {
            m_FileStream->Flush();
            m_WaitFlushSize = 0;
        }
    } catch (const std::exception& e) {
        FailOnFileError(e);
        return false;
    }
    m_WaitTime = 0;
    m_SpeedBytes += n;
    m_DownloadedLength += n;
    if (DownloadAgentUpdate) DownloadAgentUpdate(this, n);
    return true;
}

void DownloadAgent::CheckSpeed(float realElapseSeconds) {
    // Measured in whole periods: each must bring its share, or the attempt is over.
    const DownloadTask::LowSpeed rule = m_Task->LowSpeedRule();
    m_SpeedTime += realElapseSeconds;
    if (m_SpeedTime < rule.seconds) return;
    // Compared with the time really measured, which may overshoot the period: at 1000 bytes per
    // second and 10.5 seconds, 10500 bytes are needed.
    if (static_cast<double>(m_SpeedBytes) < static_cast<double>(rule.bytesPerSecond) * m_SpeedTime)
        return OnDownloadFailure(TooSlowMessage);
    m_SpeedTime = 0;
    m_SpeedBytes = 0;
}

// When the request knows no length, the range header may: "bytes 1000-4999/5000" gives 4999 - 1000
// + 1 = 4000. If neither helps the result is 0, and PassesLength skips that limit.
std::int64_t DownloadAgent::AnnouncedLength() const {
    auto announced = static_cast<std::int64_t>(m_WebRequest->expectedBytes());
    if (announced == 0) { // "bytes first-last/total"
        long long first = 0, last = -1;
        const std::string range = m_WebRequest->GetResponseHeader("Content-Range");
        if (std::sscanf(range.c_str(), "bytes %lld-%lld", &first, &last) == 2 && last >= first)
            announced = last - first + 1;
    }
    return announced;
}

// The task's length covers the whole file, the announced one this response alone. Starting at 1000
// with 5000 expected and 4000 announced, 4000 received bytes pass and one more breaks both limits.
bool DownloadAgent::PassesLength(std::size_t size) const {
    const auto received = m_DownloadedLength + static_cast<std::int64_t>(size);
    if (m_Task->ExpectedLength() > 0 && m_StartLength + received > m_Task->ExpectedLength()) return true;
    return m_AnnouncedLength > 0 && received > m_AnnouncedLength;
}

void DownloadAgent::FailDiscarding(const std::string& errorMessage) {
    const std::string temporaryPath = m_Task->DownloadPath() + TemporarySuffix;
    // Closes the stream first, so the file is no longer open here when it is removed.
    OnDownloadFailure(errorMessage);
    std::error_code ignored;
    fs::remove(temporaryPath, ignored);
}

// A full disk discards the partial file, which gives its space back; other errors keep it for
// resuming. The flag is set before the failure callback runs.
void DownloadAgent::FailOnFileError(const std::exception& error) {
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    m_OutOfSpace = system && system->code() == std::errc::no_space_on_device;
    if (m_OutOfSpace)
        FailDiscarding(error.what());
    else
        OnDownloadFailure(error.what());
}

void DownloadAgent::Update(float /*elapseSeconds*/, float realElapseSeconds) {
    if (!m_Task || m_Task->Status() != TaskStatus::Doing) return;
    // Comes before the timeout and speed checks, which do not apply once the data is complete.
    if (m_Replacing) {
        OnFileReplaced();
        return;
    }
    // OnReceive sets this back to zero with each chunk, so the timeout limits the silence between
    // chunks, not the whole download.
    m_WaitTime += realElapseSeconds;
    if (m_WaitTime > m_Task->Timeout()) {
        OnDownloadFailure(TimeoutMessage);
        return;
    }
    if (!m_WebRequest) return;
    if (!m_WebRequest->IsDone()) {
        CheckSpeed(realElapseSeconds);
        return;
    }
    if (!m_WebRequest->error().empty()) {
        const std::string error = m_WebRequest->error();
        engine::Log::Error(error);
        OnDownloadFailure(error);
        return;
    }
    OnDownloadComplete(static_cast<std::int64_t>(m_WebRequest->downloadedBytes()));
}

void DownloadAgent::OnDownloadComplete(std::int64_t downloadedLength) {
    m_WaitTime = 0;
    m_DownloadedLength = downloadedLength;
    // Bytes present at the start plus those the request counted must equal those written, for
    // example 1000 + 4000 = 5000.
    if (m_StartLength + downloadedLength != m_SavedLength) {
        // The partial file no longer matches what was received: start the next attempt clean.
        return FailDiscarding("Internal download error.");
    }
    ReleaseRequest();
    try {
        m_FileStream->FinishAs(m_Task->DownloadPath());
    } catch (const std::exception& e) {
        return FailOnFileError(e);
    }
    // Set before the first poll: if the stream is not finished yet, Update sees the flag and asks
    // again.
    m_Replacing = true;
    OnFileReplaced();
}

void DownloadAgent::OnFileReplaced() {
    try {
        if (!m_FileStream->Finished()) return;
    } catch (const std::exception& e) {
        m_Replacing = false;
        return FailOnFileError(e);
    }
    m_Replacing = false;
    // Taken before the stream that holds it is released. The task is marked done after the success
    // callback.
    m_Md5 = m_FileStream->Md5();
    m_FileStream.reset();
    m_Task->SetStatus(TaskStatus::Done);
    if (DownloadAgentSuccess) DownloadAgentSuccess(this, m_DownloadedLength);
    m_Task->SetDone(true);
}

void DownloadAgent::OnDownloadFailure(const std::string& errorMessage) {
    ReleaseRequest();
    CloseFile(); // the partial file stays, so a later download of the same target resumes from it
    if (!m_Task) return;
    m_Task->SetStatus(TaskStatus::Error);
    if (DownloadAgentFailure) DownloadAgentFailure(this, errorMessage);
    m_Task->SetDone(true);
}

void DownloadAgent::ReleaseRequest() {
    if (!m_WebRequest) return;
    m_WebRequest->Abort();
    m_WebRequest.reset();
}

void DownloadAgent::CloseFile() {
    if (!m_FileStream) return;
    try {
        // An error in closing is logged and goes no further, since this runs while a failure is
        // being reported and from the destructor.
        m_FileStream->Close();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    m_FileStream.reset();
}

void DownloadAgent::Reset() {
    ReleaseRequest();
    CloseFile();
    m_Replacing = false;
    m_OutOfSpace = false;
    m_Task = nullptr;
    m_WaitFlushSize = 0;
    m_WaitTime = 0;
    m_SpeedTime = 0;
    m_SpeedBytes = 0;
    m_StartLength = 0;
    m_DownloadedLength = 0;
    m_SavedLength = 0;
    m_Md5.clear();
}

void DownloadAgent::Shutdown() {
    // An explicit Shutdown is followed by the destructor's, which then has nothing left to do.
    if (m_Disposed) return;
    ReleaseRequest();
    CloseFile();
    m_Disposed = true;
}

} // namespace halvor::OrinFramework
