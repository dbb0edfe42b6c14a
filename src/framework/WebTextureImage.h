// A UI behaviour that shows a picture from an address in its raw image: from the web texture cache
// when it is there, otherwise through a texture request whose success event it decodes (PNG or JPEG).
#pragma once
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/uikit/RawImage.h"
#include "engine/resources/Texture.h"
#include "framework/EventComponent.h"

namespace halvor::OrinFramework {

class WebTextureImage : public engine::Behaviour {
public:
    static constexpr int NoRequest = -1;

    void LoadWebTexture(const std::string& imageUrl);
    void ClearShowImage();

    engine::RawImage* RawImage() const { return m_RawImage; }
    // The serial id of the pending texture request, or NoRequest.
    int Serial() const { return m_Serial; }

    // Subscribed to the web request events while the image exists.
    void OnWebGetTextureSuccess(void* sender, GameEventArgs& e);
    void OnWebGetTextureFailure(void* sender, GameEventArgs& e);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show(std::shared_ptr<engine::Texture> texture);
    void RemovePendingRequest();
    EventComponent::EventHandler SuccessHandler();
    EventComponent::EventHandler FailureHandler();

    engine::RawImage* m_RawImage = nullptr;
    int m_Serial = NoRequest;
    std::shared_ptr<engine::Texture> m_Texture2D;
    EventComponent* m_Subscribed = nullptr;
};

} // namespace halvor::OrinFramework
