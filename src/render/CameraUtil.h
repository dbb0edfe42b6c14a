// Screenshots for the scripts: the whole screen or a centred region sized from a UI rectangle, as a
// PNG file, PNG bytes or a picture, at once or after the end of the frame, and cameras rendered into
// a picture. Region sizes scale from the 1080 x 1920 portrait reference resolution.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/scene/Routine.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"
#include "engine/uikit/RectTransform.h"

namespace halvor {

class CameraUtil {
public:
    using Finished = std::function<void()>;
    using BytesFinished = std::function<void(const std::vector<std::uint8_t>&)>;
    // Told whether a picture was obtained; the picture itself is not handed over.
    using Obtained = std::function<void(bool)>;

    // The region of a `w` x `h` rectangle on a W x H screen, centred, in pixels from the bottom-left.
    static engine::Rect CenteredRegion(int screenWidth, int screenHeight, float w, float h);

    static void CaptureScreenToFile(const std::string& filename);
    static void CaptureScreenToFile(const std::string& filename, const engine::ui::RectTransform* rectTransform);
    static std::vector<std::uint8_t> CaptureScreenToByte();
    static void CaptureScreenToFileAsyns(const std::string& fileName, const engine::ui::RectTransform* rectTrans,
                                         Finished onFinish);
    static void CaptureScreenToByteAsyns(BytesFinished onFinish);

    static void CaptureFullScreen(const std::string& filename);
    static void CaptureScreen(const std::string& filename, int superSize);
    static std::shared_ptr<engine::Texture> CaptureFullScreenshotAsTexture();
    static std::shared_ptr<engine::Texture> CaptureScreenshotAsTexture(int superSize);
    static engine::RoutineHandle CaptureFullScreenshotAsTextureIE(engine::Behaviour* mono, Obtained CallbackFun);
    static engine::RoutineHandle CaptureScreenshotAsTextureIE(engine::Behaviour* mono, int superSize,
                                                              Obtained CallbackFun);

    static std::shared_ptr<engine::Texture> CaptureFullScreenshot();
    static std::shared_ptr<engine::Texture> CaptureScreenshot(engine::Rect rect);
    static engine::RoutineHandle CaptureFullScreenshotIE(engine::Behaviour* mono, Obtained CallbackFun);
    static engine::RoutineHandle CaptureScreenshotIE(engine::Behaviour* mono, engine::Rect rect, Obtained CallbackFun);

    static std::shared_ptr<engine::Texture> CaptureFullCamera(engine::Camera* camera);
    static std::shared_ptr<engine::Texture> CaptureCamera(engine::Camera* camera, engine::Rect rect);

    static void SavePicToDisk(const std::shared_ptr<engine::Texture>& screenShot, const std::string& filename,
                              const std::string& dataPath);
    static void SavePicToDisk(const std::vector<std::uint8_t>& bytes, const std::string& filename,
                              const std::string& dataPath);
    static void StopCoroutine(engine::Behaviour* mono, engine::RoutineHandle coro);
};

} // namespace halvor
