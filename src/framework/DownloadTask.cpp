/*
 * Builds a download request by taking a fresh serial id for the base task and moving the paths and
 * user data into place; the class gives its own fields read accessors only.
 */
#include "framework/DownloadTask.h"

namespace halvor::OrinFramework {

DownloadTask::DownloadTask(std::string downloadPath, std::string downloadUri, int flushSize, float timeout,
                           LowSpeed lowSpeed, std::any userData, bool needRemoveOldFile, bool keepMd5,
                           std::int64_t expectedLength)
    : TaskBase(NextSerialId<DownloadTask>()), m_DownloadPath(std::move(downloadPath)),
      m_DownloadUri(std::move(downloadUri)), m_FlushSize(flushSize), m_Timeout(timeout), m_LowSpeed(lowSpeed),
      m_UserData(std::move(userData)), m_NeedRemoveOldFile(needRemoveOldFile), m_KeepMd5(keepMd5),
      m_ExpectedLength(expectedLength) {}

} // namespace halvor::OrinFramework
