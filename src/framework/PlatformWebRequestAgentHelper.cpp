/*
 * Carries one HTTP request from sending to reporting. A request is refused with a log line unless
 * both kinds of handler are present; otherwise it is held in m_WebRequest, and the frame step
 * polls it until it is done and calls either the error or the complete handlers. Those handlers
 * get this helper and may reset it or start its next request from inside the call.
 */
#include "framework/PlatformWebRequestAgentHelper.h"

#include "engine/io/HttpRequest.h"
#include "engine/scene/Log.h"
#include "framework/WWWFormInfo.h"
#include "hotupdate/index/Utf8Text.h"

namespace halvor::OrinFramework {

PlatformWebRequestAgentHelper::~PlatformWebRequestAgentHelper() { Reset(); }

bool PlatformWebRequestAgentHelper::HandlersReady() const {
    // Both are required up front, because which one will be needed is known only when the request
    // ends.
    if (!m_WebRequestAgentHelperCompleteEventHandler.Empty() && !m_WebRequestAgentHelperErrorEventHandler.Empty())
        return true;
    engine::Log::Error("Web request agent helper handler is invalid.");
    return false;
}

void PlatformWebRequestAgentHelper::Send(std::shared_ptr<engine::HttpRequest> request, IReference* userData) {
    // The cast gives null for a null userData or another record type, and the request then keeps
    // its own body limit.
    if (auto* plain = dynamic_cast<WWWFormInfo*>(userData)) request->SetMaxBodyBytes(plain->m_MaxResponseBytes);
    m_WebRequest = std::move(request);
    m_WebRequest->Send();
}

void PlatformWebRequestAgentHelper::Request(const std::string& webRequestUri, IReference* userData) {
    if (!HandlersReady()) return;
    std::shared_ptr<engine::WWWForm> form;
    if (auto* plain = dynamic_cast<WWWFormInfo*>(userData)) form = plain->m_WWWForm;
    if (auto* texture = dynamic_cast<TextureFormInfo*>(userData)) form = texture->m_WWWForm;
    // A missing record and a record with a null form both end up as a GET.
    if (form)
        Send(engine::HttpRequest::PostForm(webRequestUri, *form), userData);
    else
        Send(engine::HttpRequest::Get(webRequestUri), userData);
}

void PlatformWebRequestAgentHelper::Request(const std::string& webRequestUri, const std::vector<std::uint8_t>& postData,
                                            IReference* userData) {
    if (!HandlersReady()) return;
    // The body goes out as UTF-8 text: ill-formed bytes become replacement characters.
    Send(engine::HttpRequest::Post(webRequestUri,
                                   ToValidUtf8({reinterpret_cast<const char*>(postData.data()), postData.size()}), {}),
         userData);
}

void PlatformWebRequestAgentHelper::OnFrame() {
    if (!m_WebRequest || !m_WebRequest->IsDone()) return;
    std::shared_ptr<engine::HttpRequest> finished = m_WebRequest; // a handler resets the helper
    // An empty error text is what counts as success here.
    if (!finished->error().empty())
        m_WebRequestAgentHelperErrorEventHandler(this, WebRequestAgentHelperErrorEventArgs{finished->error()});
    else
        m_WebRequestAgentHelperCompleteEventHandler(this, WebRequestAgentHelperCompleteEventArgs{finished->data()});
    // Reported once, even when no handler reset the helper.
    if (m_WebRequest == finished) m_WebRequest.reset();
}

void PlatformWebRequestAgentHelper::Reset() {
    if (!m_WebRequest) return;
    // Aborted before the share is dropped, since another holder could keep the request alive.
    m_WebRequest->Abort();
    m_WebRequest.reset();
}

void PlatformWebRequestAgentHelper::OnDestroy() {
    if (m_Disposed) return;
    Reset();
    m_Disposed = true;
}

} // namespace halvor::OrinFramework
