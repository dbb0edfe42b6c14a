// The events a texture request fires through the event component when it succeeds or fails; recycled
// through the reference pool. Each kind's id is the hash code of its type.
#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"
#include "framework/WWWFormInfo.h"

namespace halvor::OrinFramework {

// Carries the result of a texture request from the web request component to the event's
// subscribers. Create takes an object from the reference pool and fills its fields, and Clear
// empties them for the next use. As objects are reused, a field added to either class needs a line
// in both methods, or a value from an earlier request can show up in a later one. Subscribers tell
// the kinds apart by EventId and the requests by SerialId, and should copy what they want to keep.
class WebRequestSuccessEventArgs : public GameEventArgs {
public:
    // Defined below the class, because typeid needs the complete type.
    static const int EventId;
    int Id() const override { return EventId; }

    static WebRequestSuccessEventArgs* Create(int serialId, std::string webRequestUri,
                                              std::vector<std::uint8_t> webResponseBytes, std::any userData,
                                              WebTextureRequestHandler handlerForLua) {
        auto* e = ReferencePool::Acquire<WebRequestSuccessEventArgs>();
        e->SerialId = serialId;
        e->WebRequestUri = std::move(webRequestUri);
        e->m_WebResponseBytes = std::move(webResponseBytes);
        e->UserData = std::move(userData);
        e->m_HandlerForLua = std::move(handlerForLua);
        return e;
    }
    void Clear() override {
        SerialId = 0;
        WebRequestUri.clear();
        m_WebResponseBytes.clear();
        // Lets go of the requester's data, which an object waiting in the pool would otherwise
        // keep alive.
        UserData.reset();
        m_HandlerForLua = {};
    }

    const std::vector<std::uint8_t>& GetWebResponseBytes() const { return m_WebResponseBytes; }
    const WebTextureRequestHandler& HandlerForLua() const { return m_HandlerForLua; }

    int SerialId = 0;
    std::string WebRequestUri;
    std::any UserData;

private:
    std::vector<std::uint8_t> m_WebResponseBytes;
    WebTextureRequestHandler m_HandlerForLua;
};

// hash_code may differ from one run of the program to the next, so the id must not be saved or
// sent. inline allows the definition in a header that several sources include.
inline const int WebRequestSuccessEventArgs::EventId = static_cast<int>(typeid(WebRequestSuccessEventArgs).hash_code());

class WebRequestFailureEventArgs : public GameEventArgs {
public:
    static const int EventId;
    int Id() const override { return EventId; }

    // The strings come by value and are moved on, so a caller that passes a temporary pays for no
    // copy.
    static WebRequestFailureEventArgs* Create(int serialId, std::string webRequestUri, std::string errorMessage,
                                              std::any userData) {
        auto* e = ReferencePool::Acquire<WebRequestFailureEventArgs>();
        e->SerialId = serialId;
        e->WebRequestUri = std::move(webRequestUri);
        e->ErrorMessage = std::move(errorMessage);
        e->UserData = std::move(userData);
        return e;
    }
    void Clear() override {
        SerialId = 0;
        WebRequestUri.clear();
        ErrorMessage.clear();
        UserData.reset();
    }

    int SerialId = 0;
    std::string WebRequestUri;
    std::string ErrorMessage;
    std::any UserData;
};

inline const int WebRequestFailureEventArgs::EventId = static_cast<int>(typeid(WebRequestFailureEventArgs).hash_code());

} // namespace halvor::OrinFramework
