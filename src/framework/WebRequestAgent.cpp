/*
 * Runs one web request at a time through a helper and reports its start, success or failure
 * through callbacks. Start sends the request; the helper's completion, its error or the timeout in
 * Update ends it. Each ending resets the helper, sets the status, calls back and only then marks
 * the task done, which lets the pool free the agent in a later update.
 */
#include "framework/WebRequestAgent.h"

#include "framework/GameFrameworkException.h"

namespace halvor::OrinFramework {

WebRequestAgent::WebRequestAgent(IWebRequestAgentHelper* helper) : m_Helper(helper) {
    if (!helper) throw GameFrameworkException("Web request agent helper is invalid.");
}

IWebRequestAgentHelper::CompleteHandler WebRequestAgent::CompleteHandler() {
    return IWebRequestAgentHelper::CompleteHandler::Bind<&WebRequestAgent::OnWebRequestAgentHelperComplete>(this);
}

IWebRequestAgentHelper::ErrorHandler WebRequestAgent::ErrorHandler() {
    return IWebRequestAgentHelper::ErrorHandler::Bind<&WebRequestAgent::OnWebRequestAgentHelperError>(this);
}

void WebRequestAgent::Initialize() {
    m_Helper->AddWebRequestAgentHelperComplete(CompleteHandler());
    m_Helper->AddWebRequestAgentHelperError(ErrorHandler());
}

StartTaskStatus WebRequestAgent::Start(WebRequestTask* task) {
    if (!task) throw GameFrameworkException("Task is invalid.");
    m_Task = task;
    m_Task->SetStatus(TaskStatus::Doing);
    if (WebRequestAgentStart) WebRequestAgentStart(this);
    if (m_Task->PostData())
        m_Helper->Request(m_Task->WebRequestUri(), *m_Task->PostData(), m_Task->UserData());
    else
        m_Helper->Request(m_Task->WebRequestUri(), m_Task->UserData());
    m_WaitTime = 0;
    return StartTaskStatus::CanResume;
}

void WebRequestAgent::Update(float /*elapseSeconds*/, float realElapseSeconds) {
    if (!m_Task || m_Task->Status() != TaskStatus::Doing) return;
    m_WaitTime += realElapseSeconds;
    // The check follows the addition: with a timeout of 30 and steps of 16, the request fails on
    // the second update, at 32.
    if (m_WaitTime >= m_Task->Timeout()) Fail("Timeout");
}

void WebRequestAgent::OnWebRequestAgentHelperComplete(IWebRequestAgentHelper*,
                                                      const WebRequestAgentHelperCompleteEventArgs& e) {
    // Reset clears the task, so a completion arriving after it is ignored.
    if (!m_Task) return;
    m_Helper->Reset();
    m_Task->SetStatus(TaskStatus::Done);
    if (WebRequestAgentSuccess) WebRequestAgentSuccess(this, e.GetWebResponseBytes());
    if (m_Task) m_Task->SetDone(true); // none when the callback removed its own request
}

void WebRequestAgent::OnWebRequestAgentHelperError(IWebRequestAgentHelper*,
                                                   const WebRequestAgentHelperErrorEventArgs& e) {
    Fail(e.ErrorMessage);
}

void WebRequestAgent::Fail(const std::string& errorMessage) {
    if (!m_Task) return;
    m_Helper->Reset();
    // Set before the callback, so Update no longer counts time for this request.
    m_Task->SetStatus(TaskStatus::Error);
    if (WebRequestAgentFailure) WebRequestAgentFailure(this, errorMessage);
    // The callback may remove this request from the pool, which resets the agent and clears
    // m_Task.
    if (m_Task) m_Task->SetDone(true);
}

void WebRequestAgent::Reset() {
    m_Helper->Reset();
    m_Task = nullptr;
    m_WaitTime = 0;
}

void WebRequestAgent::Shutdown() {
    Reset();
    m_Helper->RemoveWebRequestAgentHelperComplete(CompleteHandler());
    m_Helper->RemoveWebRequestAgentHelperError(ErrorHandler());
}

} // namespace halvor::OrinFramework
