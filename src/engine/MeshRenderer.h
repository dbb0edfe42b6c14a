// What draws a mesh in the world: its material, whose properties effects animate.
#pragma once
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Material.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    std::shared_ptr<Material> material;
};

} // namespace engine
