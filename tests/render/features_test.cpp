// The mask and distortion renderer features, the feature manager, volumes and the zoom lens, headless.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/renderer/ScreenCapture.h"
#include "engine/renderer/ScreenRenderer.h"
#include "engine/renderer/ShaderLibrary.h"
#include "render/EffectShaders.h"
#include "render/FeatureManager.h"
#include "render/PropertyIds.h"
#include "render/Zoom.h"

namespace {

using namespace engine;
using namespace halvor;

// Runs the renderer features and the zoom lens on a headless 100x100 screen and compares pixels
// before and after they are switched on. The fixture puts a mask feature and a distortion feature
// into one renderer data object and hands it to the global pipeline; a manager on a scene object
// then switches both and gives them materials, which show in the next rendered frame. The lens
// works from the camera object instead, so its tests take the renderer data away first. Two tiny
// shaders give flat or inverted colours that are easy to predict.
const char* const SolidFragment =
    "#version 300 es\nprecision mediump float;\nuniform vec4 _Color;\nout vec4 c;\nvoid main(){c=_Color;}\n";
// Inverts the image it is given and forces alpha to 1, so red (1, 0, 0) turns into cyan (0, 1, 1)
// and black into white.
const char* const InvertFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 c;
void main() { vec4 s = texture(_MainTex, v_TexCoord); c = vec4(1.0 - s.rgb, 1.0); }
)";

class FeaturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(100, 100);
        renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
        EffectShaders::Register();
        render::ShaderLibrary::Register("Test/Solid", "", SolidFragment);
        render::ShaderLibrary::Register("Test/Invert", "", InvertFragment);
        eye = SceneObject::Create("Camera");
        eye->transform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        data = std::make_shared<ForwardRendererData>();
        // The order matters: tests reach the mask as element 0 and the distortion as element 1,
        // and cast them without a check.
        data->rendererFeatures = {std::make_shared<RenderMaskFeature>(), std::make_shared<BlockDistortionFeature>()};
        for (auto& f : data->rendererFeatures) f->Create();
        RenderPipeline::SetRendererData(data);
    }
    void TearDown() override {
        // The pipeline's renderer data is global and would otherwise stay set for whatever test
        // runs next.
        RenderPipeline::SetRendererData(nullptr);
        for (SceneObject* o : objects) SceneObject::DestroyImmediate(o);
        SceneObject::DestroyImmediate(eye);
        renderer.reset();
    }
    SpriteRenderer* Square(Color color, float x, float side, int layer) {
        SceneObject* o = SceneObject::Create("Square");
        o->SetLayer(layer);
        o->transform()->SetPosition({x, 0, 0});
        o->transform()->SetLocalScale({side, side, 1});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->color = color;
        // Kept for TearDown, which destroys these objects while the renderer still exists.
        objects.push_back(o);
        return r;
    }
    FeatureManager* Manager(bool withVolume) {
        SceneObject* o = SceneObject::Create("Features");
        objects.push_back(o);
        // The volume goes on before the manager and before the first frame, so it is there when
        // the manager starts.
        if (withVolume) o->AddComponent<Volume>();
        auto* m = o->AddComponent<FeatureManager>();
        m->rendererData = data;
        // One frame lets the manager start with the data assigned just above. It leaves both
        // features off, so tests must switch them on before they expect an effect.
        player.Step();
        return m;
    }
    static std::shared_ptr<Material> Solid(Color c) {
        auto m = std::make_shared<Material>("solid", "Test/Solid");
        m->SetColor("_Color", c);
        return m;
    }
    Color Frame(int x, int y) {
        auto shot = renderer->Screenshot();
        // The tests count y from the bottom and the texture counts rows from the top: y = 90 on a
        // 100-pixel screen is row 9.
        return shot->GetPixel(x, shot->height() - 1 - y);
    }

    Player player{ClockKind::Manual};
    std::unique_ptr<render::ScreenRenderer> renderer;
    SceneObject* eye = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<ForwardRendererData> data;
    std::vector<SceneObject*> objects;
};

TEST_F(FeaturesTest, NamesAndDefaults) {
    auto& mask = static_cast<RenderMaskFeature&>(*data->rendererFeatures[0]);
    auto& distortion = static_cast<BlockDistortionFeature&>(*data->rendererFeatures[1]);
    EXPECT_EQ(mask.name, "NewRenderMaskFeature");
    EXPECT_EQ(distortion.name, "NewBlockDistortionFeature");
    EXPECT_EQ(mask.Setting.Event, 300);
    EXPECT_EQ(distortion.settings.Event, 300);
    EXPECT_EQ(RenderPassEvent::AfterRenderingOpaques, 300);
    EXPECT_EQ(mask.m_ScriptableMaskRenderPass->renderPassEvent, 300);
    // The pass keeps the numeric id of the property name, which has to match the id that the
    // shared table gives for the same name.
    EXPECT_EQ(mask.m_ScriptableMaskRenderPass->m_SoildColorID, PropertyIds::Of("_MaskSoildColor"));
    EXPECT_EQ(distortion._airDistortionRenderPass->m_ProfilerTag, "AirDistortion");
    EXPECT_EQ(distortion._airDistortionRenderPass->m_TemporaryColorTexture, "_TemporaryColorTexture");
    EXPECT_EQ(RenderMaskRenderPass::TargetSize, 128);
}

TEST_F(FeaturesTest, ManagerStartsBothOffAndSwitchesThemTogether) {
    FeatureManager* m = Manager(false);
    // The features were not switched off by the fixture, so it is the manager's start that does
    // it.
    EXPECT_FALSE(data->rendererFeatures[0]->isActive());
    EXPECT_FALSE(data->rendererFeatures[1]->isActive());
    m->ChangeRenderState(true);
    EXPECT_TRUE(data->rendererFeatures[0]->isActive());
    EXPECT_TRUE(data->rendererFeatures[1]->isActive());
    // The manager returns a plain pointer to the same feature; the renderer data goes on owning
    // it.
    EXPECT_EQ(m->GetFeature("NewBlockDistortionFeature"), data->rendererFeatures[1].get());
    // The name exists but belongs to the mask feature, so the typed lookup gives null rather than
    // a wrongly cast pointer.
    EXPECT_EQ(m->GetBlockDistortionFeature("NewRenderMaskFeature"), nullptr); // not a distortion feature
    EXPECT_EQ(m->GetFeature("Other"), nullptr);
    EXPECT_EQ(m->GetVolumeComponent("Bloom"), nullptr); // no volume
}

TEST_F(FeaturesTest, VolumeComponentIsAddedOnce) {
    FeatureManager* m = Manager(true);
    VolumeComponent* bloom = m->GetVolumeComponent("Bloom");
    ASSERT_NE(bloom, nullptr);
    EXPECT_FALSE(bloom->overrides);
    // Asking again returns the component made the first time, and the profile still holds one
    // entry. A new component starts with its overrides off.
    EXPECT_EQ(m->GetVolumeComponent("Bloom"), bloom);
    EXPECT_EQ(m->volume->profile->size(), 1u);
}

TEST_F(FeaturesTest, MaskDrawsTheChosenLayersWithItsMaterialNextFrame) {
    FeatureManager* m = Manager(false);
    // Squares of side 5 centred at -2.5 and 2.5 meet in the middle, so each fills one half of the
    // 10-unit view.
    Square({1, 0, 0, 1}, -2.5f, 5, 6); // masked layer, left half
    Square({0, 0, 1, 1}, 2.5f, 5, 0);  // other layer, right half
    static_cast<RenderMaskFeature&>(*data->rendererFeatures[0]).Setting.LayerMask = 1 << 6;
    ASSERT_TRUE(renderer->Render());
    EXPECT_EQ(RenderPipeline::GetGlobalTexture("_MaskSoildColor"), nullptr); // off: nothing drawn
    m->ChangeRenderState(true);
    // Yellow appears in neither square, so finding it in the mask shows that the override material
    // was used instead of the sprite's colour.
    m->SetRenderMaskFeature(Solid({1, 1, 0, 1}));
    ASSERT_TRUE(renderer->Render());
    auto mask = RenderPipeline::GetGlobalTexture("_MaskSoildColor");
    ASSERT_NE(mask, nullptr);
    // The mask has its own fixed size, whatever the screen's. Its pixel 32 of 128 is a quarter of
    // the way across, the same place as screen pixel 25, and 96 matches 75.
    EXPECT_EQ(mask->width(), 128);
    RenderTexture::SetActive(mask);
    auto pixels = ScreenCapture::ReadPixels({0, 0, 128, 128});
    // ReadPixels reads whatever target is active, so the mask must not stay active after this.
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(pixels->GetPixel(32, 64), (Color{1, 1, 0, 1})); // the masked square in the override colour
    EXPECT_EQ(pixels->GetPixel(96, 64), (Color{0, 0, 0, 1})); // the other layer is not drawn: black
    EXPECT_EQ(Frame(25, 50), (Color{1, 0, 0, 1}));            // the camera image keeps its own colours
    EXPECT_EQ(Frame(75, 50), (Color{0, 0, 1, 1}));
}

TEST_F(FeaturesTest, DistortionWithoutMaterialLeavesTheImageAndWithOneChangesIt) {
    FeatureManager* m = Manager(false);
    Square({1, 0, 0, 1}, -2.5f, 5, 0);
    ASSERT_TRUE(renderer->Render());
    auto before = renderer->Screenshot();
    m->ChangeRenderState(true);
    ASSERT_TRUE(renderer->Render());
    // All the bytes are compared, so a feature that is on but has no material may not alter a
    // single pixel.
    EXPECT_EQ(renderer->Screenshot()->pixels(), before->pixels());
    auto invert = std::make_shared<Material>("invert", "Test/Invert");
    m->SetBlockDistortionFeature(invert);
    ASSERT_TRUE(renderer->Render());
    // Pixel 25 was red and turns cyan; pixel 75 was empty black background and turns white. The
    // effect therefore covers the whole image, not just the sprites.
    EXPECT_EQ(Frame(25, 50), (Color{0, 1, 1, 1}));
    EXPECT_EQ(Frame(75, 50), (Color{1, 1, 1, 1}));
}

TEST_F(FeaturesTest, ZoomMagnifiesAroundItsPositionFromTheNextFrame) {
    // Without renderer data the mask and distortion features take no part, and any change in the
    // image comes from the lens.
    RenderPipeline::SetRendererData(nullptr);
    Square({1, 0, 0, 1}, -2.5f, 6, 0); // red up to x = 0.5 world, pixel 55
    ASSERT_TRUE(renderer->Render());
    // Two pixels beyond the red edge at 55, and so black until the lens enlarges the middle.
    EXPECT_EQ(Frame(57, 50), (Color{0, 0, 0, 1}));
    auto* zoom = eye->AddComponent<Zoom>();
    EXPECT_FLOAT_EQ(zoom->zoomFactor, 0.4f);
    EXPECT_FLOAT_EQ(zoom->size, 0.15f);
    EXPECT_FLOAT_EQ(zoom->edgeFactor, 0.05f);
    EXPECT_EQ(zoom->pos, (Vector2{0.5f, 0.5f}));
    ASSERT_TRUE(renderer->Render());
    // Pixel 57 is 7 from the centre; with a factor of 0.4 it samples at 7 * (1 - 0.4) = 4.2, which
    // is pixel 54.2, inside the red.
    EXPECT_EQ(Frame(57, 50), (Color{1, 0, 0, 1})); // sampled at 0.6 of its distance from the centre: red
    EXPECT_EQ(Frame(90, 90), (Color{0, 0, 0, 1})); // outside the lens
    auto v = zoom->material()->GetVector("_Pos");
    EXPECT_EQ(v, (Vector4{0.5f, 0.5f, 0, 0}));
    zoom->SetPos(0.1f, 0.2f);
    // SetPos doesn't move the lens at once: the position changes when the next frame is stepped.
    EXPECT_EQ(zoom->pos, (Vector2{0.5f, 0.5f}));
    player.Step();
    EXPECT_EQ(zoom->pos, (Vector2{0.1f, 0.2f}));
}

TEST_F(FeaturesTest, ZoomWithoutItsShaderChangesNothing) {
    RenderPipeline::SetRendererData(nullptr);
    // The library is shared by all tests in the program, so the lens's sources are saved here and
    // registered again at the end.
    const auto lens = render::ShaderLibrary::Sources(Zoom::ShaderName);
    render::ShaderLibrary::Register(Zoom::ShaderName, "", "#version 300 es\nbroken\n");
    renderer.reset(); // a device on which the lens does not compile
    renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
    Square({1, 0, 0, 1}, -2.5f, 6, 0);
    auto* zoom = eye->AddComponent<Zoom>();
    zoom->SetPos(0.1f, 0.2f);
    // With no usable shader the request is dropped, and the waiting position keeps its default of
    // the centre.
    EXPECT_EQ(zoom->tempPos, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(zoom->material(), nullptr);
    ASSERT_TRUE(renderer->Render());
    // A working lens would sample pixel 58 at 8 * 0.6 = 4.8 from the centre and show red, so black
    // means the image passed through unchanged.
    EXPECT_EQ(Frame(58, 50), (Color{0, 0, 0, 1}));
    EXPECT_EQ(Frame(50, 50), (Color{1, 0, 0, 1}));
    render::ShaderLibrary::Register(Zoom::ShaderName, lens.first, lens.second);
}

} // namespace
