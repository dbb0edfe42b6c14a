/*
 * Polls input once per frame; GetKeyDown reacts to the press itself, so holding A takes one
 * screenshot.
 */
#include "diagnostics/Jietu.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/render/ScreenCapture.h"

namespace halvor {

void Jietu::OnFrame() {
    if (engine::Input::GetKeyDown(engine::KeyCode::A))
        engine::ScreenCapture::CaptureScreenshot(engine::Application::dataPath() + FileName, 2);
}

} // namespace halvor
