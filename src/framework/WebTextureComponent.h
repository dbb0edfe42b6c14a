// The cache of pictures downloaded by web texture images, by address.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/resources/Texture.h"
#include "framework/OrinComponent.h"

namespace halvor::OrinFramework {

class WebTextureComponent : public OrinComponent {
public:
    // Stores or replaces the entry (a replaced texture is not destroyed). Errors "AddWebTexture param
    // imageUrl is null!" and "AddWebTexture param texture2D is null!".
    void AddWebTexture(const std::string& imageUrl, std::shared_ptr<engine::Texture> texture2D);
    std::shared_ptr<engine::Texture> GetWebTexture(const std::string& imageUrl) const;
    // Forgets the entry; the texture is not destroyed.
    void RemoveWebTexture(const std::string& imageUrl);
    // Destroys every cached texture and empties the cache.
    void ClearAll();
    int Count() const { return static_cast<int>(m_WebTexture.size()); }

protected:
    void OnCreate() override;

private:
    std::unordered_map<std::string, std::shared_ptr<engine::Texture>> m_WebTexture;
};

} // namespace halvor::OrinFramework
