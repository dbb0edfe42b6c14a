/*
 * Maps addresses to shared textures; a lookup hands out a further share, so a texture can outlive
 * its entry.
 */
#include "framework/WebTextureComponent.h"

#include "framework/GameFrameworkException.h"

namespace halvor::OrinFramework {

void WebTextureComponent::OnCreate() {
    OrinComponent::OnCreate();
    m_WebTexture.clear();
}

void WebTextureComponent::AddWebTexture(const std::string& imageUrl, std::shared_ptr<engine::Texture> texture2D) {
    if (imageUrl.empty()) throw GameFrameworkException("AddWebTexture param imageUrl is null!");
    if (!texture2D) throw GameFrameworkException("AddWebTexture param texture2D is null!");
    m_WebTexture[imageUrl] = std::move(texture2D);
}

std::shared_ptr<engine::Texture> WebTextureComponent::GetWebTexture(const std::string& imageUrl) const {
    auto it = m_WebTexture.find(imageUrl);
    // Null means not cached, and the caller has to fetch the picture itself.
    return it == m_WebTexture.end() ? nullptr : it->second;
}

void WebTextureComponent::RemoveWebTexture(const std::string& imageUrl) { m_WebTexture.erase(imageUrl); }

void WebTextureComponent::ClearAll() {
    // Needs no null check, as AddWebTexture refuses null. Other holders share the destroyed
    // texture.
    for (auto& [url, texture] : m_WebTexture) texture->Destroy();
    m_WebTexture.clear();
}

} // namespace halvor::OrinFramework
