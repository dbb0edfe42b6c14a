// Materials as shader programs: every shader name maps to one GLSL ES 3.00 program, and a material's
// named properties (floats, colours, vectors, textures) are set as the uniforms of the same names.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/Material.h"
#include "engine/render/RenderDevice.h"

namespace engine::render {

class ShaderLibrary {
public:
    ShaderLibrary(); // with the built-in "UI/Default"
    // Adds or replaces a shader; throws when it does not compile.
    void Add(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    // The program of a material's shader ("UI/Default" for an unknown one), its uniforms set from the
    // material's properties; the main texture goes to unit 0.
    Program& Use(const Material& material, unsigned mainTexture, RenderDevice& device, Vector2 screenSize);

private:
    std::map<std::string, std::unique_ptr<Program>> programs_;
};

} // namespace engine::render
