/*
 * Gives each web request task its serial id on construction and returns its info record to the
 * reference pool on destruction.
 */
#include "framework/WebRequestTask.h"

#include "framework/ReferencePool.h"

namespace halvor::OrinFramework {

WebRequestTask::WebRequestTask(std::string webRequestUri, std::optional<std::vector<std::uint8_t>> postData,
                               float timeout, IReference* userData)
    : TaskBase(NextSerialId<WebRequestTask>()), m_WebRequestUri(std::move(webRequestUri)), m_PostData(std::move(postData)),
      m_Timeout(timeout), m_UserData(userData) {}

WebRequestTask::~WebRequestTask() {
    // A task may have no record.
    if (m_UserData) ReferencePool::Release(m_UserData);
}

} // namespace halvor::OrinFramework
