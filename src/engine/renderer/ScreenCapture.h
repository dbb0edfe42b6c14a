// Reading pixels back: a rectangle of the active render target (or of the screen's frame) into a new
// picture, and whole-screen screenshots at a size multiplier as a picture or a PNG file. Pixels of the
// rectangle that fall outside the source stay transparent black rather than reading past its edge.
#pragma once
#include <memory>
#include <string>

#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"

namespace engine {

class ScreenCapture {
public:
    // Rect in pixels from the bottom-left of the source; the picture has its size (rows from the top).
    // Nothing without a renderer.
    static std::shared_ptr<Texture> ReadPixels(Rect rect, TextureFormat format = TextureFormat::RGBA32);
    static std::shared_ptr<Texture> CaptureScreenshotAsTexture(int superSize = 1);
    // Writes a PNG file; false (and the reason logged) when it cannot.
    static bool CaptureScreenshot(const std::string& path, int superSize = 1);
};

} // namespace engine
