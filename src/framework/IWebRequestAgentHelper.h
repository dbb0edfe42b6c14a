// What a web request agent drives: a helper that sends one request at a time and reports its body or
// its error to the handlers added; WebRequestAgentHelperBase is the scene-behaviour form of it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"
#include "framework/IReference.h"

namespace halvor::OrinFramework {

struct WebRequestAgentHelperCompleteEventArgs {
    std::vector<std::uint8_t> m_WebResponseBytes;
    const std::vector<std::uint8_t>& GetWebResponseBytes() const { return m_WebResponseBytes; }
};

struct WebRequestAgentHelperErrorEventArgs {
    std::string ErrorMessage;
};

class IWebRequestAgentHelper {
public:
    using CompleteHandler =
        engine::Delegate<void(IWebRequestAgentHelper*, const WebRequestAgentHelperCompleteEventArgs&)>;
    using ErrorHandler = engine::Delegate<void(IWebRequestAgentHelper*, const WebRequestAgentHelperErrorEventArgs&)>;

    virtual ~IWebRequestAgentHelper() = default;
    virtual void AddWebRequestAgentHelperComplete(const CompleteHandler& handler) = 0;
    virtual void RemoveWebRequestAgentHelperComplete(const CompleteHandler& handler) = 0;
    virtual void AddWebRequestAgentHelperError(const ErrorHandler& handler) = 0;
    virtual void RemoveWebRequestAgentHelperError(const ErrorHandler& handler) = 0;
    // A GET, or a POST of the record's form when userData is an info record with a form.
    virtual void Request(const std::string& webRequestUri, IReference* userData) = 0;
    // A POST of postData.
    virtual void Request(const std::string& webRequestUri, const std::vector<std::uint8_t>& postData,
                         IReference* userData) = 0;
    virtual void Reset() = 0;
};

class WebRequestAgentHelperBase : public engine::Behaviour, public IWebRequestAgentHelper {};

} // namespace halvor::OrinFramework
