/*
 * Wraps a whole texture in a new sprite; a 64 by 32 texture gives the rectangle 0, 0, 64, 32.
 */
#include "assets/AltasUtils.h"

namespace halvor {

std::shared_ptr<engine::Sprite> AltasUtils::CreateSpriteFromTexture(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture) return nullptr;
    engine::Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return std::make_shared<engine::Sprite>(texture->name(), texture, rect, engine::Vector2{0.5f, 0.5f});
}

} // namespace halvor
