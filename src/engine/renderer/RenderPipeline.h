// The forward render pipeline's extension points: renderer features (named, switchable) add render
// passes to a camera's renderer each frame; the passes run in the order of their pass event around
// the camera's world draw, on the camera's colour target, and may draw chosen layers with an override
// material or run full-screen copies. A camera with passes or image effects draws into a temporary
// colour target that is copied to its own target at the end.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/resources/Material.h"
#include "engine/renderer/RenderTexture.h"

namespace engine {

namespace RenderPassEvent {
constexpr int BeforeRenderingOpaques = 250;
constexpr int AfterRenderingOpaques = 300;
constexpr int AfterRendering = 1000;
} // namespace RenderPassEvent

// What a pass may do while it runs; given by the renderer.
class RenderContext {
public:
    virtual ~RenderContext() = default;
    virtual const Camera& camera() const = 0;
    // Draws the camera's renderers of `layerMask` into the bound target, each through `overrideMaterial`
    // when given (else its own material).
    virtual void DrawRenderers(int layerMask, const Material* overrideMaterial) = 0;
    // A full-screen copy of `source` into `destination` through the material (a plain copy without one).
    virtual void Blit(const RenderTexture& source, const RenderTexture& destination, const Material* material) = 0;
};

class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;
    int renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    // Before Execute, every time the pass runs: choose and clear targets.
    virtual void Configure() {}
    virtual void Execute(RenderContext& context) = 0;
};

class ScriptableRenderer {
public:
    ScriptableRenderer(const Camera& camera, std::shared_ptr<RenderTexture> colorTarget)
        : camera_(camera), cameraColorTarget_(std::move(colorTarget)) {}
    void EnqueuePass(ScriptableRenderPass* pass) {
        if (pass) passes_.push_back(pass);
    }
    const std::vector<ScriptableRenderPass*>& passes() const { return passes_; }
    const Camera& camera() const { return camera_; }
    // Where the camera's image is drawn this frame.
    const std::shared_ptr<RenderTexture>& cameraColorTarget() const { return cameraColorTarget_; }

private:
    const Camera& camera_;
    std::shared_ptr<RenderTexture> cameraColorTarget_;
    std::vector<ScriptableRenderPass*> passes_;
};

class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;
    std::string name;
    bool isActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    // Builds the feature's passes from its settings.
    virtual void Create() = 0;
    virtual void AddRenderPasses(ScriptableRenderer& renderer) = 0;

private:
    bool active_ = true;
};

// The forward renderer's data: its features in order.
struct ForwardRendererData {
    std::vector<std::shared_ptr<ScriptableRendererFeature>> rendererFeatures;
};

// Full-screen effects a camera applies to its image after drawing it (components on the camera's object).
class ImageEffect : public Behaviour {
public:
    virtual void OnRenderImage(RenderContext& context, const RenderTexture& source,
                               const RenderTexture& destination) = 0;
};

class RenderPipeline {
public:
    // The renderer data every camera uses (none: cameras draw straight into their targets).
    static const std::shared_ptr<ForwardRendererData>& rendererData();
    static void SetRendererData(std::shared_ptr<ForwardRendererData> data);
    // Textures passes publish for every shader ("_MaskSoildColor"); materials' own properties win.
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<RenderTexture> texture);
    static std::shared_ptr<RenderTexture> GetGlobalTexture(const std::string& name);
    static const std::vector<std::pair<std::string, std::shared_ptr<RenderTexture>>>& globalTextures();
    static void ClearGlobalTextures();
};

} // namespace engine
