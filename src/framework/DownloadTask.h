// One file to download: where it goes, where it comes from, and how the agent buffers and times it.
#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "framework/ITask.h"

namespace halvor::OrinFramework {

enum class DownloadTaskStatus : std::uint8_t { Todo = 0, Doing = 1, Done = 2, Error = 3 };

class DownloadTask : public ITask {
public:
    DownloadTask(std::string downloadPath, std::string downloadUri, int flushSize, float timeout, std::any userData,
                 bool needRemoveOldFile, bool keepMd5);

    int SerialId() const override { return m_SerialId; }
    int Priority() const override { return m_Priority; }
    bool Done() const override { return m_Done; }
    void SetDone(bool done) { m_Done = done; }

    DownloadTaskStatus Status() const { return m_Status; }
    void SetStatus(DownloadTaskStatus status) { m_Status = status; }
    const std::string& DownloadPath() const { return m_DownloadPath; }
    const std::string& DownloadUri() const { return m_DownloadUri; }
    int FlushSize() const { return m_FlushSize; }
    // Longest pause allowed between received chunks, in unscaled seconds.
    float Timeout() const { return m_Timeout; }
    const std::any& UserData() const { return m_UserData; }
    bool NeedRemoveOldFile() const { return m_NeedRemoveOldFile; }
    // The finished file's MD5 is taken as it is written and reported with the success.
    bool KeepMd5() const { return m_KeepMd5; }

private:
    static inline int s_Serial = 0;

    int m_SerialId;
    int m_Priority = 0;
    bool m_Done = false;
    DownloadTaskStatus m_Status = DownloadTaskStatus::Todo;
    std::string m_DownloadPath;
    std::string m_DownloadUri;
    int m_FlushSize;
    float m_Timeout;
    std::any m_UserData;
    bool m_NeedRemoveOldFile;
    bool m_KeepMd5;
};

} // namespace halvor::OrinFramework
