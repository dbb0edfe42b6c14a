// Sprites made from whole textures (single pictures shipped as their own bundles).
#pragma once
#include <memory>

#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"

namespace halvor {

class AltasUtils {
public:
    // A new sprite over the whole texture with its pivot at the centre; nothing for no texture.
    static std::shared_ptr<engine::Sprite> CreateSpriteFromTexture(const std::shared_ptr<engine::Texture>& texture);
};

} // namespace halvor
