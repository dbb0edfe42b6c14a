/*
 * Ties a shader name to the static registry for lookup, and to the current renderer's library for
 * the compile check.
 */
#include "engine/renderer/Shader.h"

#include "engine/renderer/ScreenRenderer.h"
#include "engine/renderer/ShaderLibrary.h"

namespace engine {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    if (!render::ShaderLibrary::Registered(name)) return nullptr;
    return std::make_shared<Shader>(name);
}

// May compile the shader on the first call; false while no renderer exists.
bool Shader::isSupported() const {
    auto* renderer = render::ScreenRenderer::current();
    return renderer && renderer->shaders().Supported(name_);
}

} // namespace engine
