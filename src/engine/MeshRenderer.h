// What draws a mesh in the world: its material, whose properties effects animate, and whether it is
// drawn at all.
#pragma once
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Material.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    std::shared_ptr<Material> material;
};

// A text placed in the world (names over pieces, labels on effects): the text, its colour and size in
// world units per line.
class TextMesh : public Behaviour {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 0;
    float characterSize = 1;
};

} // namespace engine
