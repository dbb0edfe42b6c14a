/*
 * Links a camera to a UI image through a pooled render target, made on the first run and handed
 * back on destruction.
 */
#include "render/RenderToImage.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/Texture.h"
#include "engine/uikit/RectTransform.h"

namespace halvor {

void RenderToImage::OnFirstRun() {
    if (!renderImage || !renderCamera || !renderImage->rectTransform()) return;
    const engine::Rect area = renderImage->rectTransform()->rect();
    // Rounded, with a floor of 1, so a collapsed rectangle still gives a valid target size.
    const int width = std::max(1, static_cast<int>(std::lround(area.width)));
    const int height = std::max(1, static_cast<int>(std::lround(area.height)));
    renderTexture = engine::RenderTexture::GetTemporary(width, height, 16);
    // With size 0, a rectangle 360 units high gives 0.5.
    renderCamera->orthographicSize = size != 0 ? size : area.height / 720.0f;
    renderImage->SetColor({1, 1, 1, 1});
    renderCamera->backgroundColor = {0, 0, 0, 0};
    renderCamera->targetTexture = renderTexture;
    renderImage->SetTexture(std::make_shared<engine::Texture>(renderTexture));
}

void RenderToImage::OnDestroy() {
    if (!renderTexture) return;
    const auto cameras = engine::Camera::allCameras();
    // The camera may already be gone, so its pointer is looked up among the live cameras before it
    // is followed.
    if (std::find(cameras.begin(), cameras.end(), renderCamera) != cameras.end() &&
        renderCamera->targetTexture == renderTexture)
        renderCamera->targetTexture = nullptr;
    engine::RenderTexture::ReleaseTemporary(renderTexture);
    renderTexture = nullptr;
}

} // namespace halvor
