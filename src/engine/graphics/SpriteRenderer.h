// Draws a sprite in the world, seen by the cameras whose culling mask holds its object's layer: a
// quad of the sprite's size (pixels / pixelsPerUnit, one unit square without a sprite) around its
// pivot, scaled by the transform, tinted by colour, through its material. Lower sorting orders first.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/EnabledList.h"
#include "engine/resources/Material.h"
#include "engine/resources/Sprite.h"

namespace engine {

class SpriteRenderer : public EnabledList<SpriteRenderer, Behaviour> {
public:
    static constexpr float pixelsPerUnit = 100;

    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    // The drawing material, which may be shared with other renderers.
    std::shared_ptr<Material> sharedMaterial;
    // The shared material, made with the sprite shader on first use when there is none.
    const std::shared_ptr<Material>& material();
};

} // namespace engine
