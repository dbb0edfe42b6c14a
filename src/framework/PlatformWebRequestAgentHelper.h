// The web request helper over the engine's HTTP request: sends GETs, form POSTs and raw POSTs, and in
// its per-frame step reports a finished request's body or error text to its handlers.
#pragma once
#include <memory>

#include "engine/scene/Delegate.h"
#include "framework/IWebRequestAgentHelper.h"

namespace engine {
// A declaration is enough here, since the class holds the request only through a shared_ptr.
class HttpRequest;
}

namespace halvor::OrinFramework {

class PlatformWebRequestAgentHelper : public WebRequestAgentHelperBase {
public:
    ~PlatformWebRequestAgentHelper() override;

    void AddWebRequestAgentHelperComplete(const CompleteHandler& handler) override {
        m_WebRequestAgentHelperCompleteEventHandler.Add(handler);
    }
    void RemoveWebRequestAgentHelperComplete(const CompleteHandler& handler) override {
        m_WebRequestAgentHelperCompleteEventHandler.Remove(handler);
    }
    void AddWebRequestAgentHelperError(const ErrorHandler& handler) override {
        m_WebRequestAgentHelperErrorEventHandler.Add(handler);
    }
    void RemoveWebRequestAgentHelperError(const ErrorHandler& handler) override {
        m_WebRequestAgentHelperErrorEventHandler.Remove(handler);
    }
    void Request(const std::string& webRequestUri, IReference* userData) override;
    // This overload ignores userData; the body comes from postData alone.
    void Request(const std::string& webRequestUri, const std::vector<std::uint8_t>& postData,
                 IReference* userData) override;
    // Drops the current request, so OnFrame has nothing left to report for it.
    void Reset() override;

protected:
    // Raises one event in the frame that finds the request done, and returns at once while it is
    // still running.
    void OnFrame() override;
    void OnDestroy() override;

private:
    bool HandlersReady() const;
    // Sends the request with what its info record (userData) asks of it.
    void Send(std::shared_ptr<engine::HttpRequest> request, IReference* userData);

    // Null when idle: set by Send, cleared by Reset or once OnFrame has reported the result.
    // Shared, so OnFrame can keep the request alive while a handler resets the helper.
    std::shared_ptr<engine::HttpRequest> m_WebRequest;
    // Set by OnDestroy, so that a repeated call returns early.
    bool m_Disposed = false;
    engine::MulticastDelegate<void(IWebRequestAgentHelper*, const WebRequestAgentHelperCompleteEventArgs&)>
        m_WebRequestAgentHelperCompleteEventHandler;
    engine::MulticastDelegate<void(IWebRequestAgentHelper*, const WebRequestAgentHelperErrorEventArgs&)>
        m_WebRequestAgentHelperErrorEventHandler;
};

} // namespace halvor::OrinFramework
