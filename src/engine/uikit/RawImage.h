// A UI element that shows one texture as it is, stretched over its rectangle; none shows nothing.
#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/resources/Texture.h"

namespace engine {

class RawImage : public Component {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

private:
    std::shared_ptr<Texture> texture_;
};

} // namespace engine
