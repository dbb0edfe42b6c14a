/*
 * Copies pixels from the GPU into textures the caller owns. ReadPixels clips the rectangle to its
 * source, reads the overlap and places it row by row, turning the bottom-up rows of the device
 * into the top-down rows of a picture. The screenshot calls pass through to the current
 * ScreenRenderer, which must exist for any of them to give a result.
 */
#include "engine/renderer/ScreenCapture.h"

#include <algorithm>

#include "engine/scene/Log.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/ScreenRenderer.h"

namespace engine {

std::shared_ptr<Texture> ScreenCapture::ReadPixels(Rect rect, TextureFormat format) {
    auto* renderer = render::ScreenRenderer::current();
    if (!renderer) return nullptr;
    // A negative size becomes 0 and gives an empty picture; one past MaxSide is cut to it.
    const int w = std::clamp(static_cast<int>(rect.width), 0, Texture::MaxSide);
    const int h = std::clamp(static_cast<int>(rect.height), 0, Texture::MaxSide);
    const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
    auto picture = std::make_shared<Texture>("ReadPixels", w, h);
    picture->SetFormat(format);
    const auto& active = RenderTexture::active();
    const render::Framebuffer& source = active ? active->framebuffer() : renderer->frame();
    renderer->device().BindFramebuffer(source);
    const int sourceW = source.width(), sourceH = source.height();
    // The part of the rectangle inside the source.
    const int left = std::max(0, x0), bottom = std::max(0, y0);
    // For x -10, width 100 and a source 80 wide, left is 0 and right is min(80, 90) = 80, so 80
    // columns are read and land from column 10 of the picture.
    const int right = std::min(sourceW, x0 + w), top = std::min(sourceH, y0 + h);
    if (right > left && top > bottom) {
        const int cw = right - left, ch = top - bottom;
        const std::vector<std::uint8_t> rows = renderer->device().ReadRows(left, bottom, cw, ch);
        auto& out = picture->pixels();
        for (int y = 0; y < ch; ++y) {
            const int destRowFromBottom = bottom + y - y0;
            // With y0 0 and h 50, the first row read goes to picture row 49, the last one.
            const int destRow = h - 1 - destRowFromBottom;
            std::copy_n(rows.data() + static_cast<std::size_t>(y) * cw * 4, static_cast<std::size_t>(cw) * 4,
                        out.data() + (static_cast<std::size_t>(destRow) * w + (left - x0)) * 4);
        }
    }
    // Covers the whole picture, so in this format pixels outside the source end up opaque black.
    if (format == TextureFormat::RGB24)
        for (std::size_t i = 3; i < picture->pixels().size(); i += 4) picture->pixels()[i] = 255;
    picture->MarkChanged();
    return picture;
}

std::shared_ptr<Texture> ScreenCapture::CaptureScreenshotAsTexture(int superSize) {
    auto* renderer = render::ScreenRenderer::current();
    return renderer ? renderer->Screenshot(superSize) : nullptr;
}

bool ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
    auto shot = CaptureScreenshotAsTexture(superSize);
    if (!shot) {
        Log::Error("Screenshot: no renderer for " + path);
        return false;
    }
    // Must come before SavePng, which encodes the picture in the format it has.
    shot->SetFormat(TextureFormat::RGB24);
    return render::ScreenRenderer::SavePng(*shot, path);
}

} // namespace engine
