// The texture an object holds for whoever shows it (web pictures, the browser view); it draws nothing
// itself. The UI graphic that draws a texture over its rectangle is engine::ui::RawImage.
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
