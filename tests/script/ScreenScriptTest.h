// A script test with the shell's bindings, a 1080x1920 screen and a canvas "Screen" (the global
// `root`, with `E` for Engine) for scripts that build UI, on the manual clock.
#pragma once
#include "ScriptTestSupport.h"
#include "engine/platform/Device.h"
#include "engine/scene/Player.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"

class ScreenScriptTest : public ScriptTest {
protected:
    ScreenScriptTest() {
        engine::Screen::SetResolution(1080, 1920);
        halvor::RegisterBindings(L());
        halvor::ScriptRuntime::Install(L());
        Run(R"(
            E = Engine
            root = E.SceneObject.New("Screen")
            root:AddComponent("Canvas")
        )");
    }
    engine::Player player{engine::ClockKind::Manual};
};
