// Runs one web request task at a time through its helper, and fails it with "Timeout" once the
// request has taken the task's time-out in unscaled time, counted from its start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Delegate.h"
#include "framework/ITaskAgent.h"
#include "framework/IWebRequestAgentHelper.h"
#include "framework/WebRequestTask.h"

namespace halvor::OrinFramework {

class WebRequestAgent : public ITaskAgent<WebRequestTask> {
public:
    explicit WebRequestAgent(IWebRequestAgentHelper* helper);

    engine::Delegate<void(WebRequestAgent*)> WebRequestAgentStart;
    engine::Delegate<void(WebRequestAgent*, const std::vector<std::uint8_t>&)> WebRequestAgentSuccess;
    engine::Delegate<void(WebRequestAgent*, const std::string&)> WebRequestAgentFailure;

    WebRequestTask* Task() const override { return m_Task; }
    IWebRequestAgentHelper* Helper() const { return m_Helper; }
    float WaitTime() const { return m_WaitTime; }

    void Initialize() override;
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;
    StartTaskStatus Start(WebRequestTask* task) override;
    void Reset() override;

private:
    void OnWebRequestAgentHelperComplete(IWebRequestAgentHelper* sender,
                                         const WebRequestAgentHelperCompleteEventArgs& e);
    void OnWebRequestAgentHelperError(IWebRequestAgentHelper* sender, const WebRequestAgentHelperErrorEventArgs& e);
    void Fail(const std::string& errorMessage);
    IWebRequestAgentHelper::CompleteHandler CompleteHandler();
    IWebRequestAgentHelper::ErrorHandler ErrorHandler();

    IWebRequestAgentHelper* m_Helper;
    WebRequestTask* m_Task = nullptr;
    float m_WaitTime = 0;
};

} // namespace halvor::OrinFramework
