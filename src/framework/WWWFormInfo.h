// The info records of web requests, recycled through the reference pool. A plain request's record
// holds the requester's (success, text) callback; a texture request's record holds the handler that
// travels in its success event.
#pragma once
#include <any>
#include <memory>
#include <string>

#include "engine/Delegate.h"
#include "engine/WWWForm.h"
#include "framework/IReference.h"
#include "framework/ReferencePool.h"

namespace halvor::OrinFramework {

using WebRequestHandler = engine::Delegate<void(bool, const std::string&)>;
using WebTextureRequestHandler = engine::Delegate<void(bool, const std::string&, const std::any&)>;

// What both records share: the form to POST (none for GET) and the caller's data.
struct WebFormInfoBase : IReference {
    std::shared_ptr<engine::WWWForm> m_WWWForm;
    std::any m_UserData;
};

class WWWFormInfo : public WebFormInfoBase {
public:
    static WWWFormInfo* Create(std::shared_ptr<engine::WWWForm> wwwForm, WebRequestHandler handler, std::any userData) {
        auto* info = ReferencePool::Acquire<WWWFormInfo>();
        info->m_WWWForm = std::move(wwwForm);
        info->m_Handler = std::move(handler);
        info->m_UserData = std::move(userData);
        return info;
    }
    void Clear() override {
        m_WWWForm.reset();
        m_UserData.reset();
        m_Handler = {};
    }

    WebRequestHandler m_Handler;
};

class TextureFormInfo : public WebFormInfoBase {
public:
    static TextureFormInfo* Create(std::shared_ptr<engine::WWWForm> wwwForm, WebTextureRequestHandler handler,
                                   std::any userData) {
        auto* info = ReferencePool::Acquire<TextureFormInfo>();
        info->m_WWWForm = std::move(wwwForm);
        info->m_Handler = std::move(handler);
        info->m_UserData = std::move(userData);
        return info;
    }
    void Clear() override {
        m_WWWForm.reset();
        m_UserData.reset();
        m_Handler = {};
    }

    WebTextureRequestHandler m_Handler;
};

} // namespace halvor::OrinFramework
