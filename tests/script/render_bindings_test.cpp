// Scripts drawing through cameras and render textures, capturing a camera, and running the world fog.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptTestSupport.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/Time.h"
#include "engine/renderer/ScreenRenderer.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"

namespace {

namespace fs = std::filesystem;

// Draws into a headless context at a small resolution, so that single pixels can be checked
// without a window. Each test builds its own scene in Lua and reads the outcome back as strings.
class RenderBindingsTest : public ScriptTest {
protected:
    RenderBindingsTest() {
        fs::remove_all(root);
        fs::create_directories(root);
        engine::Application::SetPaths(root.string(), root.string(), root.string());
        // The resolution is set before the renderer is created, and the captured picture below is
        // expected to have this size.
        engine::Screen::SetResolution(64, 32);
        // The fog test counts its frames by this step.
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Log::SetEnabled(true); // an earlier start-up in this program may have switched it off
        renderer = std::make_unique<engine::render::ScreenRenderer>(engine::render::GlContext::CreateHeadless());
        halvor::RegisterBindings(L());
        halvor::ScriptRuntime::Install(L());
    }
    // What the scripts no longer reach is collected while the renderer still exists. Then the
    // renderer goes, and last the folder that the fog wrote into.
    ~RenderBindingsTest() override {
        Run("collectgarbage()");
        renderer.reset();
        fs::remove_all(root);
    }
    fs::path root = fs::temp_directory_path() / "halvor_render_bindings";
    engine::Player player{engine::ClockKind::Manual};
    // Held by pointer because it can only be created after the constructor body has set the
    // resolution, and because the destructor has to end it ahead of the other members.
    std::unique_ptr<engine::render::ScreenRenderer> renderer;
};

// The camera's mask 2 ^ 4 = 16 is the bit of layer 4, the layer of the red quad. The quad is
// shifted to the left, so the capture holds both the sprite and the blue background.
TEST_F(RenderBindingsTest, ScriptCameraDrawsASpriteIntoItsTargetAndCapturesIt) {
    Run(R"(
        local E = Engine
        local eye = E.SceneObject.New("Eye")
        eye.transform.position = E.Vector3(0, 0, -10)
        camera = eye:AddComponent("Camera")
        camera.backgroundColor = E.Color(0, 0, 1, 1)
        camera.cullingMask = 2 ^ 4
        local quad = E.SceneObject.New("Quad")
        quad.layer = 4
        quad.transform.localScale = E.Vector3(10, 10, 1)
        quad.transform.position = E.Vector3(-5, 0, 0)
        local r = quad:AddComponent("SpriteRenderer")
        r.color = E.Color(1, 0, 0, 1)
        r.sortingOrder = 2
        picture = CameraUtil.CaptureFullCamera(camera)
        hidden = E.SceneObject.New("Hidden")
        hidden.layer = 1
        hidden:AddComponent("SpriteRenderer").color = E.Color(0, 1, 0, 1)
        supported = E.Shader.Find("Custom/Ghost") ~= nil and E.Shader.Find("Custom/Ghost").isSupported
        missing = E.Shader.Find("Custom/Nothing")
    )");
    EXPECT_EQ(Eval("camera.cullingMask .. ' ' .. hidden.layer .. ' ' .. tostring(camera.orthographic)"), "16 1 true");
    // No size is passed to CaptureFullCamera; the picture takes that of the screen.
    EXPECT_EQ(Eval("picture.width .. 'x' .. picture.height"), "64x32");
    // The capture must not leave a render texture behind on the camera.
    EXPECT_EQ(Eval("tostring(camera.targetTexture)"), "nil");
    // The three channels are joined into one string, so pure red reads "100" and pure blue "001".
    // Columns 10 and 50 lie on either side of the middle at 32, and row 16 is halfway up.
    Run("local function rgb(c) return c.r .. c.g .. c.b end left = rgb(picture:GetPixel(10, 16)) right = "
        "rgb(picture:GetPixel(50, 16))");
    EXPECT_EQ(Eval("left"), "100");  // the sprite: left half
    EXPECT_EQ(Eval("right"), "001"); // background; the hidden layer is culled
    // The script tests the shader for nil before it reads isSupported, so an unknown shader would
    // give "false" here and not a script error.
    EXPECT_EQ(Eval("supported"), "true");
    EXPECT_EQ(Eval("tostring(missing)"), "nil");
}

// Follows one fog from load to saved file: LoadJson supplies the nodes, UpdateNodes changes one
// and starts the fade, the frames let it finish, and the file is then read back.
TEST_F(RenderBindingsTest, ScriptFogLoadsUpdatesAndFades) {
    Run(R"(
        local E = Engine
        local o = E.SceneObject.New("Fog")
        o:AddComponent("SpriteRenderer")
        fog = o:AddComponent("WorldFog")
        fog:InitParams(2, 2, 1, 3, 1, 0)
        local nodes = fog:LoadJson("hero", 7)
        count = #nodes
        firstMap = nodes[1].z
        fog:UpdateNodes({ E.Vector3(3, 1, 7) })
    )");
    // The first node carries in z the 7 that was passed to LoadJson. m_Bool is true right after
    // UpdateNodes and false again once the fade is over.
    EXPECT_EQ(Eval("count .. ' ' .. firstMap .. ' ' .. tostring(fog.m_Bool)"), "4 7 true");
    // At 0.02 a step, exact sums would reach 1 after 50 frames; 60 leave room for the rounding.
    player.StepFrames(60); // float sums of the fixed step reach 1 a frame late
    EXPECT_EQ(Eval("tostring(fog.m_Bool) .. ' ' .. fog.texture.width"), "false 2");
    Run("local f = io.open(fog.m_Path, 'rb') saved = f:read('*a') f:close()");
    // The update (3, 1, 7) shows up as a 1 in the last of the four places, which is index 3
    // counted from zero; the other nodes stay at 0.
    EXPECT_EQ(Eval("saved"), R"({"data":[0,0,0,1]})");
    // Both arguments of LoadJson appear in the path, the name as a folder and the number as the
    // file.
    EXPECT_NE(Eval("fog.m_Path").find("OpenWorldPath/hero/7.json"), std::string::npos);
}

// Runs in two scripts with a frame between them, because the state of the features after that
// first frame is part of what is checked.
TEST_F(RenderBindingsTest, ScriptDrivesFeaturesLensAndLogView) {
    Run(R"(
        local E = Engine
        local data = E.ForwardRendererData()
        mask = data:AddFeature("RenderMaskFeature")
        distortion = data:AddFeature("BlockDistortionFeature")
        E.RenderPipeline.rendererData = data
        local o = E.SceneObject.New("Features")
        o:AddComponent("Volume")
        manager = o:AddComponent("FeatureManager")
        manager.rendererData = data
    )");
    // After this frame both features have to be inactive. The next script records that in
    // offAtStart before it switches rendering on.
    player.Step();
    Run(R"(
        offAtStart = tostring(mask.isActive) .. tostring(distortion.isActive)
        manager:ChangeRenderState(true)
        local m = Engine.Material("m", "Custom/Ghost")
        manager:SetRenderMaskFeature(m)
        sameMaterial = manager:GetFeature("NewRenderMaskFeature").Setting.Material == m
        event = mask.Setting.Event .. " " .. distortion.settings.Event
        bloom = manager:GetVolumeComponent("Bloom")
        once = manager:GetVolumeComponent("Bloom") == bloom
        lens = Engine.SceneObject.New("Lens"):AddComponent("Zoom")
        lens:SetPos(0.25, 0.75)
        log = Engine.SceneObject.New("Log"):AddComponent("LogView")
        Engine.Log.Warning("watch out")
    )");
    player.Step();
    EXPECT_EQ(Eval("offAtStart .. ' ' .. tostring(mask.isActive) .. ' ' .. event"), "falsefalse true 300 300");
    // The feature was added as "RenderMaskFeature" but is looked up with "New" in front. Asking
    // twice for Bloom must give the same component, not a second one.
    EXPECT_EQ(Eval("tostring(sameMaterial) .. tostring(once) .. bloom.type"), "truetrueBloom");
    EXPECT_EQ(Eval("lens.pos.x .. ',' .. lens.pos.y"), "0.25,0.75");
    // Reading at log.count takes the newest line, so lines logged earlier do not disturb the
    // check.
    Run("author, message, kind = log:GetLine(log.count)");
    EXPECT_EQ(Eval("author .. kind"), "Warning1");
    // The 21 characters are 9 for the message, 1 for the line break and 11 for "StackTrace:". The
    // trace after them varies and is not compared.
    EXPECT_EQ(Eval("message:sub(1, 21)"), "watch out\nStackTrace:");
    // The pipeline setting is global and would otherwise carry these features into later tests.
    Run("Engine.RenderPipeline.rendererData = nil");
}

} // namespace
