// One web request waiting in or run by the web request component's pool: the address, the body of a
// raw POST, the time allowed, and the info record that tells how the result goes back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/TaskBase.h"

namespace halvor::OrinFramework {

class IReference;

class WebRequestTask : public TaskBase {
public:
    // The task owns userData (a WWWFormInfo or TextureFormInfo) and gives it back to the reference pool.
    WebRequestTask(std::string webRequestUri, std::optional<std::vector<std::uint8_t>> postData, float timeout,
                   IReference* userData);
    ~WebRequestTask() override;
    WebRequestTask(const WebRequestTask&) = delete;
    WebRequestTask& operator=(const WebRequestTask&) = delete;


    const std::string& WebRequestUri() const { return m_WebRequestUri; }
    const std::optional<std::vector<std::uint8_t>>& PostData() const { return m_PostData; }
    // Seconds allowed for the whole request, unscaled.
    float Timeout() const { return m_Timeout; }
    IReference* UserData() const { return m_UserData; }

private:
    std::string m_WebRequestUri;
    std::optional<std::vector<std::uint8_t>> m_PostData;
    float m_Timeout;
    IReference* m_UserData;
};

} // namespace halvor::OrinFramework
