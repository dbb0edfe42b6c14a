/*
 * Captures pixels from the screen or from a camera and turns them into PNG bytes, files or
 * textures. The immediate calls read pixels on the spot, while the deferred ones wrap the same
 * calls in a routine that waits for the end of the frame. File output that starts from a byte
 * vector goes through one helper, which logs a failed write instead of returning it. The class
 * keeps no state, so whatever a deferred capture needs travels in its lambda captures.
 */
#include "render/CameraUtil.h"

#include <fmt/format.h>

#include <cstdlib>

#include "app/AppBehaviour.h"
#include "engine/platform/Application.h"
#include "engine/io/FileWriter.h"
#include "engine/platform/Device.h"
#include "engine/scene/Log.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/ScreenCapture.h"

namespace halvor {
namespace {

using engine::Rect;
using engine::Texture;
using engine::TextureFormat;

// True for an empty string as well as one made up of spaces, tabs and line breaks, since neither
// has a character outside that set.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (!engine::WriteFileReplacing(path, bytes)) engine::Log::Error("cannot write " + path);
}

Rect FullScreen() {
    return {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

// An empty vector means the pixels could not be read, so callers can test the size instead of a
// pointer.
std::vector<std::uint8_t> RgbPng(Rect region) {
    auto picture = engine::ScreenCapture::ReadPixels(region, TextureFormat::RGB24);
    return picture ? picture->EncodePng() : std::vector<std::uint8_t>{};
}

// Parameters are taken by value because the routine resumes after its caller has returned, and
// references would dangle by then. `then` may be empty; `work` is called unchecked and must not
// be.
engine::Routine AfterFrame(std::function<void()> work, bool extraFrame, std::function<void()> then) {
    co_await engine::EndOfFrame{};
    work();
    if (extraFrame) co_await engine::NextFrame{};
    if (then) then();
}

// With a null behaviour there is nothing to run the routine, and the empty handle returned is the
// only sign of it.
engine::RoutineHandle Start(engine::Behaviour* mono, engine::Routine routine) {
    return mono ? mono->StartRoutine(std::move(routine)) : engine::RoutineHandle{};
}

} // namespace

Rect CameraUtil::CenteredRegion(int W, int H, float w, float h) {
    // Screens narrower than 9:16 scale by width, the others by height, so a region that fits the
    // reference resolution also fits the screen. For a 400 x 600 rectangle, a 540 x 1200 screen
    // (ratio 0.45) gives f = 0.5 and a 200 x 300 region at (170, 450); a 2160 x 2880 screen (0.75)
    // gives f = 1.5 and 600 x 900 at (780, 990).
    const float f = static_cast<float>(W) / static_cast<float>(H) < 0.5625f ? static_cast<float>(W) / 1080.0f
                                                                            : static_cast<float>(H) / 1920.0f;
    const int rw = static_cast<int>(f * w), rh = static_cast<int>(f * h);
    return {static_cast<float>(std::abs((W - rw) / 2)), static_cast<float>(std::abs((H - rh) / 2)),
            static_cast<float>(rw), static_cast<float>(rh)};
}

void CameraUtil::CaptureScreenToFile(const std::string& filename) { WriteFile(filename, CaptureScreenToByte()); }

void CameraUtil::CaptureScreenToFile(const std::string& filename, const engine::ui::RectTransform* rectTransform) {
    if (!rectTransform) return CaptureScreenToFile(filename);
    const Rect r = rectTransform->rect();
    WriteFile(filename, RgbPng(CenteredRegion(engine::Screen::width(), engine::Screen::height(), r.width, r.height)));
}

std::vector<std::uint8_t> CameraUtil::CaptureScreenToByte() { return RgbPng(FullScreen()); }

void CameraUtil::CaptureScreenToFileAsyns(const std::string& fileName, const engine::ui::RectTransform* rectTrans,
                                          Finished onFinish) {
    // The rectangle is read only once the frame has ended, so `rectTrans` must stay alive until
    // then; null selects the whole screen.
    Start(AppBehaviour::Instance(),
          AfterFrame([fileName, rectTrans] { CaptureScreenToFile(fileName, rectTrans); }, true, std::move(onFinish)));
}

void CameraUtil::CaptureScreenToByteAsyns(BytesFinished onFinish) {
    // The two lambdas run a frame apart, so they share the bytes through this pointer.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    Start(AppBehaviour::Instance(), AfterFrame([bytes] { *bytes = CaptureScreenToByte(); }, true,
                                               [bytes, onFinish] {
                                                   if (onFinish) onFinish(*bytes);
                                               }));
}

void CameraUtil::CaptureFullScreen(const std::string& filename) { CaptureScreen(filename, 1); }

void CameraUtil::CaptureScreen(const std::string& filename, int superSize) {
    std::string name = filename;
    if (Blank(name)) {
        engine::Log::Error("截屏将图片保存到磁盘时，图片名为Null");
        name = "Screenshot";
    }
    // The extension is added here, so a name of "a.png" would end up as "a.png.png".
    engine::ScreenCapture::CaptureScreenshot(name + ".png", superSize);
}

std::shared_ptr<Texture> CameraUtil::CaptureFullScreenshotAsTexture() { return CaptureScreenshotAsTexture(1); }

std::shared_ptr<Texture> CameraUtil::CaptureScreenshotAsTexture(int superSize) {
    return engine::ScreenCapture::CaptureScreenshotAsTexture(superSize);
}

engine::RoutineHandle CameraUtil::CaptureFullScreenshotAsTextureIE(engine::Behaviour* mono, Obtained CallbackFun) {
    return CaptureScreenshotAsTextureIE(mono, 1, std::move(CallbackFun));
}

engine::RoutineHandle CameraUtil::CaptureScreenshotAsTextureIE(engine::Behaviour* mono, int superSize,
                                                               Obtained CallbackFun) {
    return Start(mono, AfterFrame(
                           [superSize, CallbackFun] {
                               bool obtained = CaptureScreenshotAsTexture(superSize) != nullptr;
                               if (CallbackFun) CallbackFun(obtained);
                           },
                           false, nullptr));
}

std::shared_ptr<Texture> CameraUtil::CaptureFullScreenshot() { return CaptureScreenshot(FullScreen()); }

std::shared_ptr<Texture> CameraUtil::CaptureScreenshot(Rect rect) {
    return engine::ScreenCapture::ReadPixels(rect, TextureFormat::ARGB32);
}

engine::RoutineHandle CameraUtil::CaptureFullScreenshotIE(engine::Behaviour* mono, Obtained CallbackFun) {
    // The screen size is taken now, not at the end of the frame when the pixels are read.
    return CaptureScreenshotIE(mono, FullScreen(), std::move(CallbackFun));
}

engine::RoutineHandle CameraUtil::CaptureScreenshotIE(engine::Behaviour* mono, Rect rect, Obtained CallbackFun) {
    return Start(mono, AfterFrame(
                           [rect, CallbackFun] {
                               bool obtained = CaptureScreenshot(rect) != nullptr;
                               if (CallbackFun) CallbackFun(obtained);
                           },
                           false, nullptr));
}

std::shared_ptr<Texture> CameraUtil::CaptureFullCamera(engine::Camera* camera) {
    return CaptureCamera(camera, FullScreen());
}

std::shared_ptr<Texture> CameraUtil::CaptureCamera(engine::Camera* camera, Rect rect) {
    if (!camera) return nullptr;
    auto target =
        std::make_shared<engine::RenderTexture>(static_cast<int>(rect.width), static_cast<int>(rect.height), 0);
    // The camera must draw into the target before the target is made active, and it must be active
    // before the read, as ReadPixels takes no source argument. Both settings are cleared
    // afterwards so that later rendering and reads do not keep using this texture.
    camera->targetTexture = target;
    camera->Render();
    engine::RenderTexture::SetActive(target);
    auto picture = engine::ScreenCapture::ReadPixels(rect, TextureFormat::ARGB32);
    camera->targetTexture = nullptr;
    engine::RenderTexture::SetActive(nullptr);
    return picture;
}

void CameraUtil::SavePicToDisk(const std::shared_ptr<Texture>& screenShot, const std::string& filename,
                               const std::string& dataPath) {
    SavePicToDisk(screenShot ? screenShot->EncodePng() : std::vector<std::uint8_t>{}, filename, dataPath);
}

void CameraUtil::SavePicToDisk(const std::vector<std::uint8_t>& bytes, const std::string& filename,
                               const std::string& dataPath) {
    std::string name = filename;
    if (Blank(name)) {
        engine::Log::Error("将图片保存到磁盘时，图片名为Null");
        name = "Screenshot";
    }
    // A blank folder falls back to the application's data path. With "shots/" and "a" the result
    // is "shots/a.png".
    const std::string folder = Blank(dataPath) ? engine::Application::dataPath() : dataPath;
    // Joined without a separator, as callers pass folders that end in one.
    const std::string path = folder + name + ".png";
    WriteFile(path, bytes);
    engine::Log::Info(fmt::format("截屏了一张照片: {0}", path));
}

void CameraUtil::StopCoroutine(engine::Behaviour* mono, engine::RoutineHandle coro) {
    // An empty handle, such as the one a capture returns when started on a null behaviour, is
    // logged and otherwise ignored.
    if (!mono || !coro) {
        engine::Log::Error("error StopCoroutine mono or coro is null");
        return;
    }
    mono->StopRoutine(coro);
}

} // namespace halvor
