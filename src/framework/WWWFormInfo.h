// The info records of web requests, recycled through the reference pool. A plain request's record
// holds the requester's (success, text) callback; a texture request's record holds the handler that
// travels in its success event.
#pragma once
#include <any>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/scene/Delegate.h"
#include "engine/io/WWWForm.h"
#include "framework/IReference.h"
#include "framework/ReferencePool.h"

namespace halvor::OrinFramework {

using WebRequestHandler = engine::Delegate<void(bool, const std::string&)>;
using WebTextureRequestHandler = engine::Delegate<void(bool, const std::string&, const std::any&)>;

// Both records: the form to POST (none for GET), the caller's data and the callback, created through
// the reference pool (Record is the record's own type).
template <class Record, class Handler> class WebFormInfo : public IReference {
public:
    static Record* Create(std::shared_ptr<engine::WWWForm> wwwForm, Handler handler, std::any userData) {
        auto* info = ReferencePool::Acquire<Record>();
        info->m_WWWForm = std::move(wwwForm);
        info->m_Handler = std::move(handler);
        info->m_UserData = std::move(userData);
        return info;
    }
    void Clear() override {
        m_WWWForm.reset();
        m_UserData.reset();
        m_Handler = {};
        m_MaxResponseBytes = 0;
    }

    std::shared_ptr<engine::WWWForm> m_WWWForm;
    std::any m_UserData;
    Handler m_Handler;
    std::size_t m_MaxResponseBytes = 0; // a longer answer is the request's failure; 0: no bound
};

class WWWFormInfo : public WebFormInfo<WWWFormInfo, WebRequestHandler> {};
class TextureFormInfo : public WebFormInfo<TextureFormInfo, WebTextureRequestHandler> {};

} // namespace halvor::OrinFramework
