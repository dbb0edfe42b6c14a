// A lens over the camera image that magnifies a circular spot around a point given in screen fractions.
// Without the lens shader (missing or unsupported) the image passes unchanged.
#pragma once
#include <memory>

#include "engine/scene/Math.h"
#include "engine/renderer/RenderPipeline.h"

namespace halvor {

class Zoom : public engine::ImageEffect {
public:
    static constexpr const char* ShaderName = "zed/screenEffect/Zoom";

    float zoomFactor = 0.4f;
    float size = 0.15f;
    float edgeFactor = 0.05f;
    engine::Vector2 pos{0.5f, 0.5f};
    engine::Vector2 tempPos{0.5f, 0.5f};

    // The new centre shows from the next frame.
    void SetPos(float x, float y);
    // Made on first use; none when the shader cannot be used.
    const std::shared_ptr<engine::Material>& material();

    void OnRenderImage(engine::RenderContext& context, const engine::RenderTexture& source,
                       const engine::RenderTexture& destination) override;

protected:
    void OnFrame() override { pos = tempPos; }

private:
    bool looked_ = false;
    std::shared_ptr<engine::Material> material_;
};

} // namespace halvor
