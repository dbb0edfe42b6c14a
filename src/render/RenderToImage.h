// Shows a camera's view in a raw UI image: the camera draws into a temporary target the size of the
// image's rectangle, and the image displays that target.
#pragma once
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/graphics/Camera.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/uikit/Image.h"

namespace halvor {

class RenderToImage : public engine::Behaviour {
public:
    engine::ui::RawImage* renderImage = nullptr;
    engine::Camera* renderCamera = nullptr;
    float size = 0; // the camera's orthographic size; 0: the rectangle height / 720
    std::shared_ptr<engine::RenderTexture> renderTexture;

protected:
    void OnFirstRun() override;
    // The temporary target goes back to the pool, and the camera (when still there) stops drawing into it.
    void OnDestroy() override;
};

} // namespace halvor
