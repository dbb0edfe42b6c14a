// One file to download: where it goes, where it comes from, and how the agent buffers and times it.
#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "framework/TaskBase.h"

namespace halvor::OrinFramework {

class DownloadTask : public TaskBase {
public:
    // A transfer that brings fewer than `bytesPerSecond` on average over `seconds` of unscaled time has
    // failed: a trickle that never pauses long enough to count as a stall.
    struct LowSpeed {
        int bytesPerSecond;
        float seconds;
    };

    DownloadTask(std::string downloadPath, std::string downloadUri, int flushSize, float timeout, LowSpeed lowSpeed,
                 std::any userData, bool needRemoveOldFile, bool keepMd5, std::int64_t expectedLength = 0);

    const std::string& DownloadPath() const { return m_DownloadPath; }
    const std::string& DownloadUri() const { return m_DownloadUri; }
    int FlushSize() const { return m_FlushSize; }
    // Longest pause allowed between received chunks, in unscaled seconds.
    float Timeout() const { return m_Timeout; }
    LowSpeed LowSpeedRule() const { return m_LowSpeed; }
    const std::any& UserData() const { return m_UserData; }
    bool NeedRemoveOldFile() const { return m_NeedRemoveOldFile; }
    // The finished file's MD5 is taken as it is written and reported with the success.
    bool KeepMd5() const { return m_KeepMd5; }
    // The whole file's length when known beforehand (0: not known): a download past it is wrong.
    std::int64_t ExpectedLength() const { return m_ExpectedLength; }

private:
    std::string m_DownloadPath;
    std::string m_DownloadUri;
    int m_FlushSize;
    float m_Timeout;
    LowSpeed m_LowSpeed;
    std::any m_UserData;
    bool m_NeedRemoveOldFile;
    bool m_KeepMd5;
    std::int64_t m_ExpectedLength;
};

} // namespace halvor::OrinFramework
