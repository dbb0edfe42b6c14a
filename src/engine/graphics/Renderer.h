// What every drawn thing of the world shares: its materials and the baked lightmap it samples
// (-1 for none, with the scale (x, y) and offset (z, w) of its rectangle in that map).
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/resources/Material.h"

namespace engine {

class Renderer : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    int sortingOrder = 0; // lower orders draw first

    // The material sub-mesh `index` draws with: the last one for the rest, none when there are none.
    virtual const std::shared_ptr<Material>& MaterialFor(std::size_t index) const;
};

} // namespace engine
