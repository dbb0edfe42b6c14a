/*
 * Stores the pipeline's process-wide settings: one renderer data pointer and a list of named
 * textures. Both live in function-local statics, created on first use, so they are ready even when
 * called during static initialisation. The accessors take no lock.
 */
#include "engine/renderer/RenderPipeline.h"

#include <algorithm>

namespace engine {
namespace {
std::shared_ptr<ForwardRendererData>& Data() {
    static std::shared_ptr<ForwardRendererData> data;
    return data;
}
std::vector<std::pair<std::string, std::shared_ptr<RenderTexture>>>& Globals() {
    static std::vector<std::pair<std::string, std::shared_ptr<RenderTexture>>> globals;
    return globals;
}
} // namespace

const std::shared_ptr<ForwardRendererData>& RenderPipeline::rendererData() { return Data(); }
void RenderPipeline::SetRendererData(std::shared_ptr<ForwardRendererData> data) { Data() = std::move(data); }

void RenderPipeline::SetGlobalTexture(const std::string& name, std::shared_ptr<RenderTexture> texture) {
    auto& g = Globals();
    // Replacing in place keeps one entry per name and the order of first publication. A null
    // texture is stored, not removed.
    auto it = std::find_if(g.begin(), g.end(), [&](const auto& e) { return e.first == name; });
    if (it != g.end())
        it->second = std::move(texture);
    else
        g.emplace_back(name, std::move(texture));
}

std::shared_ptr<RenderTexture> RenderPipeline::GetGlobalTexture(const std::string& name) {
    for (const auto& [n, t] : Globals())
        if (n == name) return t;
    // Null therefore means either an unknown name or one published with null.
    return nullptr;
}

const std::vector<std::pair<std::string, std::shared_ptr<RenderTexture>>>& RenderPipeline::globalTextures() {
    return Globals();
}
void RenderPipeline::ClearGlobalTextures() { Globals().clear(); }

} // namespace engine
