/*
 * Turns an address into a picture on the object's raw image. LoadWebTexture shows a cached texture
 * at once; otherwise it withdraws its earlier request, starts a new one and remembers the serial
 * id. The answer comes back as an event, which the success method matches by that id before it
 * decodes, shows and caches the picture. The event subscriptions last from OnCreate to OnDestroy.
 */
#include "framework/WebTextureImage.h"

#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/GameEntry.h"
#include "framework/WebRequestComponent.h"
#include "framework/WebRequestEventArgs.h"
#include "framework/WebTextureComponent.h"

namespace halvor::OrinFramework {

// Subscribe and Unsubscribe both get their delegate here, so that the two name the same method and
// object.
EventComponent::EventHandler WebTextureImage::SuccessHandler() {
    return EventComponent::EventHandler::Bind<&WebTextureImage::OnWebGetTextureSuccess>(this);
}

EventComponent::EventHandler WebTextureImage::FailureHandler() {
    return EventComponent::EventHandler::Bind<&WebTextureImage::OnWebGetTextureFailure>(this);
}

void WebTextureImage::OnCreate() {
    m_RawImage = sceneObject()->GetComponent<engine::RawImage>();
    if (!m_RawImage) m_RawImage = sceneObject()->AddComponent<engine::RawImage>();
    // Remembered so that OnDestroy can tell whether the component it subscribed to is still the
    // current one.
    m_Subscribed = GameEntry::Event();
    if (!m_Subscribed) return;
    m_Subscribed->Subscribe(WebRequestSuccessEventArgs::EventId, SuccessHandler());
    m_Subscribed->Subscribe(WebRequestFailureEventArgs::EventId, FailureHandler());
}

void WebTextureImage::LoadWebTexture(const std::string& imageUrl) {
    if (WebTextureComponent* cache = GameEntry::WebTexture()) {
        if (auto texture = cache->GetWebTexture(imageUrl)) {
            Show(std::move(texture));
            return;
        }
    }
    RemovePendingRequest();
    if (WebRequestComponent* web = GameEntry::WebRequest()) m_Serial = web->AddWebTextureRequest(imageUrl, {});
}

void WebTextureImage::OnWebGetTextureSuccess(void*, GameEventArgs& e) {
    auto* success = dynamic_cast<WebRequestSuccessEventArgs*>(&e);
    // Events of other images' requests arrive here too: with m_Serial 7, a success for 6 is
    // ignored.
    if (!success || m_Serial == NoRequest || success->SerialId != m_Serial) return;
    // Cleared before decoding, so that a picture which fails to decode leaves no request marked as
    // pending.
    m_Serial = NoRequest;
    std::string error;
    auto texture = engine::Texture::Decode(success->WebRequestUri, success->GetWebResponseBytes(), &error);
    if (!texture) {
        // A picture that does not decode changes nothing.
        engine::Log::Error("Web texture " + success->WebRequestUri + " cannot be decoded: " + error);
        return;
    }
    Show(texture);
    if (WebTextureComponent* cache = GameEntry::WebTexture()) cache->AddWebTexture(success->WebRequestUri, texture);
}

void WebTextureImage::OnWebGetTextureFailure(void*, GameEventArgs&) {}

void WebTextureImage::Show(std::shared_ptr<engine::Texture> texture) {
    m_Texture2D = std::move(texture);
    if (m_RawImage) m_RawImage->SetTexture(m_Texture2D);
}

void WebTextureImage::ClearShowImage() {
    // Only the raw image lets go; m_Texture2D keeps its reference.
    if (m_RawImage && m_RawImage->texture()) m_RawImage->SetTexture(nullptr);
}

void WebTextureImage::RemovePendingRequest() {
    if (m_Serial == NoRequest) return;
    if (WebRequestComponent* web = GameEntry::WebRequest()) web->RemoveWebRequest(m_Serial);
}

void WebTextureImage::OnDisable() { RemovePendingRequest(); }

void WebTextureImage::OnDestroy() {
    // The event component may already be gone when the whole framework object goes.
    if (m_Subscribed && m_Subscribed == GameEntry::Event()) {
        m_Subscribed->Unsubscribe(WebRequestSuccessEventArgs::EventId, SuccessHandler());
        m_Subscribed->Unsubscribe(WebRequestFailureEventArgs::EventId, FailureHandler());
    }
    m_Subscribed = nullptr;
    RemovePendingRequest();
    m_Serial = NoRequest;
}

} // namespace halvor::OrinFramework
