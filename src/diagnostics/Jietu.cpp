/*
 * Holding the key takes one picture, as GetKeyDown reports only the press; the fixed name sends
 * every capture to the same path.
 */
#include "diagnostics/Jietu.h"

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/renderer/ScreenCapture.h"

namespace halvor {

void Jietu::OnFrame() {
    if (engine::Input::GetKeyDown(engine::KeyCode::A))
        engine::ScreenCapture::CaptureScreenshot(engine::Application::dataPath() + FileName, 2);
}

} // namespace halvor
