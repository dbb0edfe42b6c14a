// Cameras drawing world sprites headless: target textures, culling masks, depth order, read-back of
// rectangles (clipped to the source), screenshots at a multiplier, PNG channels, pooled targets, shaders.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/renderer/CameraProjection.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/ScreenCapture.h"
#include "engine/renderer/ScreenRenderer.h"
#include "engine/renderer/Shader.h"
#include "engine/renderer/ShaderLibrary.h"
#include "camera_fixture.h"

namespace {

using namespace engine;

// Draws coloured squares on a headless 100x100 screen and checks single pixels of the result.
// Squares are placed in world units, 10 pixels to a unit with the origin at pixel (50, 50), then
// drawn either by the camera alone into its target texture or by the renderer onto the screen, and
// read back as a texture. Tests change the shared camera's fields before drawing, and the squares
// they make go into a list that is destroyed before the camera and the renderer. A few tests check
// projection maths, PNG bytes or the target pool without drawing.
class CameraTest : public CameraFixture {
protected:
    void TearDown() override {
        for (SceneObject* o : objects) SceneObject::DestroyImmediate(o);
        CameraFixture::TearDown();
    }
    // A square sprite renderer of `side` world units centred at (x, y).
    SpriteRenderer* Square(Color color, float x, float y, float side, int layer = 0, int order = 0) {
        SceneObject* o = SceneObject::Create("Square");
        o->SetLayer(layer);
        o->transform()->SetPosition({x, y, 0});
        o->transform()->SetLocalScale({side, side, 1});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->color = color;
        r->sortingOrder = order;
        // Listed so that TearDown destroys it; a test that destroys its squares earlier has to
        // empty the list as well.
        objects.push_back(o);
        return r;
    }
    // Texture rows count from the top while the expectations count from the bottom, like world y.
    // In an image 100 pixels high, yFromBottom 90 reads row 100 - 1 - 90 = 9.
    static Color At(const std::shared_ptr<Texture>& t, int x, int yFromBottom) {
        return t->GetPixel(x, t->height() - 1 - yFromBottom);
    }

    std::vector<SceneObject*> objects;
};

TEST_F(CameraTest, TargetTextureHoldsTheQuadOverTheBackground) {
    camera->targetTexture = std::make_shared<RenderTexture>(100, 100, 16);
    camera->backgroundColor = {0, 0, 1, 1};
    Square({1, 0, 0, 1}, 0, 0, 4); // pixels 30..70
    camera->Render();
    // ReadPixels takes its rectangle from the active target, so the camera's texture is made
    // active for the read and released afterwards.
    RenderTexture::SetActive(camera->targetTexture);
    auto pixels = ScreenCapture::ReadPixels({0, 0, 100, 100});
    RenderTexture::SetActive(nullptr);
    struct Case {
        int x, y;
        Color expected;
    } cases[] = {
        {50, 50, {1, 0, 0, 1}}, {31, 31, {1, 0, 0, 1}}, {69, 69, {1, 0, 0, 1}},
        {28, 50, {0, 0, 1, 1}}, {72, 50, {0, 0, 1, 1}}, {50, 90, {0, 0, 1, 1}},
    };
    // The samples at 31 and 69 lie just inside the square's edges and those at 28 and 72 just
    // outside, so a wrong scale or an offset of a few pixels fails here.
    for (const Case& c : cases) EXPECT_EQ(At(pixels, c.x, c.y), c.expected) << c.x << "," << c.y;
}

// What the vertex stage computes from the clip matrix lands on the pixels the CPU projection names.
TEST_F(CameraTest, ClipSpaceLandsOnTheProjectedPixels) {
    struct Case {
        bool orthographic;
        Vector3 eyeAt, eulerAngles;
    } cases[] = {{true, {0, 0, -10}, {0, 0, 0}},
                 {true, {2, 20, 1}, {90, 0, 0}},
                 {false, {0, 0, -10}, {0, 0, 0}},
                 {false, {-3, 4, -8}, {20, 35, 10}}};
    // The four views are straight ahead and straight down without perspective, then straight ahead
    // and turned about three axes with it, so swapped axes or a wrong rotation order can't cancel
    // out.
    for (const Case& c : cases) {
        camera->orthographic = c.orthographic;
        eye->transform()->SetPosition(c.eyeAt);
        eye->transform()->SetRotation(Quaternion::Euler(c.eulerAngles.x, c.eulerAngles.y, c.eulerAngles.z));
        const render::CameraProjection projection(*camera, {160, 90});
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1.5f, -2, 0.5f}, Vector3{-1, 3, 2}}) {
            // The matrix is stored by columns: the x row is made of elements 0, 4, 8 and 12, the
            // last of them the translation.
            const float* m = projection.worldToClip().m;
            const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
            const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
            const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
            const Vector2 pixels = projection.ToPixels(p);
            // Dividing by w gives -1..1 across the view, and the 160x90 target has half sizes 80
            // and 45. An x / w of 0.5 becomes (0.5 + 1) * 80 = pixel 120.
            EXPECT_NEAR((x / w + 1) * 80, pixels.x, 1e-3) << c.orthographic << " " << p.x;
            EXPECT_NEAR((y / w + 1) * 45, pixels.y, 1e-3) << c.orthographic << " " << p.x;
        }
    }
}

TEST_F(CameraTest, CullingMaskSortingOrderAndPerspective) {
    struct Case {
        bool orthographic;
        int mask;
        int redOrder;
        Color centre;
    } cases[] = {
        {true, -1, 0, {0, 1, 0, 1}},     // same order: the later-listed, nearer one wins (equal distance: list order)
        {true, -1, 5, {1, 0, 0, 1}},     // a higher sorting order draws last
        {true, 1 << 0, 5, {1, 0, 0, 1}}, // only layer 0 (red)
        {true, 1 << 3, 5, {0, 1, 0, 1}}, // only layer 3 (green)
        {true, 0, 5, {0, 0, 0, 1}},      // nothing
        {false, -1, 5, {1, 0, 0, 1}},    // perspective sees them too
    };
    for (const Case& c : cases) {
        // Both squares cover the same place, so the centre pixel shows which was drawn last, or
        // which one the mask let through.
        Square({1, 0, 0, 1}, 0, 0, 2, 0, c.redOrder);
        Square({0, 1, 0, 1}, 0, 0, 2, 3, 0);
        camera->orthographic = c.orthographic;
        camera->cullingMask = c.mask;
        ASSERT_TRUE(renderer->Render());
        EXPECT_EQ(At(renderer->Screenshot(), 50, 50), c.centre) << c.mask << " " << c.redOrder;
        // Squares left from one case would be drawn in the next. Clearing the list afterwards
        // keeps TearDown from destroying them a second time.
        for (SceneObject* o : objects) SceneObject::DestroyImmediate(o);
        objects.clear();
    }
}

TEST_F(CameraTest, CamerasDrawInDepthOrderAndOnlyTheFirstClears) {
    SceneObject* second = SceneObject::Create("Second");
    second->transform()->SetPosition({0, 0, -10});
    auto* top = second->AddComponent<Camera>();
    top->depth = 1;
    top->cullingMask = 1 << 2;
    top->backgroundColor = {1, 1, 1, 1}; // not drawn: only the first camera clears
    camera->cullingMask = 1 << 0;
    // With a side of 4, red covers pixels 5..45 and green 55..95. Each camera's mask admits one of
    // them, so seeing both proves that the second camera kept the first one's picture.
    Square({1, 0, 0, 1}, -2.5f, 0, 4, 0);
    Square({0, 1, 0, 1}, 2.5f, 0, 4, 2);
    ASSERT_TRUE(renderer->Render());
    auto shot = renderer->Screenshot();
    EXPECT_EQ(At(shot, 25, 50), (Color{1, 0, 0, 1}));
    EXPECT_EQ(At(shot, 75, 50), (Color{0, 1, 0, 1}));
    // This point is above both squares, so it shows the clear colour: black from the first camera,
    // not white from the second.
    EXPECT_EQ(At(shot, 50, 95), (Color{0, 0, 0, 1}));
    // Made outside Square, so it is not in the list and has to be destroyed here.
    SceneObject::DestroyImmediate(second);
}

TEST_F(CameraTest, ReadPixelsClipsToTheSourceAndScreenshotsScale) {
    Square({1, 0, 0, 1}, 0, 0, 10); // the whole screen
    ASSERT_TRUE(renderer->Render());
    // The rectangle is x, y, width, height. Column 10 of the result is screen column 60, while
    // column 60 would be screen column 110, which doesn't exist and stays transparent black.
    auto wide = ScreenCapture::ReadPixels({50, 0, 100, 10}); // half of it past the right edge
    ASSERT_EQ(wide->width(), 100);
    EXPECT_EQ(At(wide, 10, 5), (Color{1, 0, 0, 1}));
    EXPECT_EQ(At(wide, 60, 5), (Color{0, 0, 0, 0}));
    auto big = ScreenCapture::CaptureScreenshotAsTexture(2);
    EXPECT_EQ(big->width(), 200);
    EXPECT_EQ(big->height(), 200);
    // Pixel (150, 150) lies beyond the 100x100 screen, so red there means the picture was enlarged
    // and not just padded.
    EXPECT_EQ(At(big, 150, 150), (Color{1, 0, 0, 1}));
}

TEST_F(CameraTest, PngChannelsFollowTheFormat) {
    Texture picture("p", 2, 2, std::vector<std::uint8_t>(16, 128));
    for (TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
        picture.SetFormat(format);
        auto png = picture.EncodePng();
        ASSERT_GT(png.size(), 26u);
        // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
        // type, width, height and a bit depth byte, which puts the colour type at 8 + 8 + 8 + 1 =
        // 25. Type 2 is RGB and type 6 is RGB with alpha.
        EXPECT_EQ(png[25], format == TextureFormat::RGB24 ? 2 : 6); // IHDR colour type
    }
}

TEST_F(CameraTest, TemporaryTargetsAreReused) {
    auto a = RenderTexture::GetTemporary(128, 128);
    RenderTexture::ReleaseTemporary(a);
    // The count belongs to the class, not to this test, so the exact figures need a pool that is
    // empty at the start.
    EXPECT_EQ(RenderTexture::pooledCount(), 1);
    EXPECT_EQ(RenderTexture::GetTemporary(128, 128), a);
    EXPECT_NE(RenderTexture::GetTemporary(128, 128, 16), a); // another depth is another target
    EXPECT_EQ(RenderTexture::pooledCount(), 0);
}

TEST_F(CameraTest, ShadersAreFoundByNameAndTestedForSupport) {
    render::ShaderLibrary::Register(
        "Test/Red", "", "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main(){c=vec4(1,0,0,1);}\n");
    render::ShaderLibrary::Register("Test/Broken", "", "#version 300 es\nnot glsl\n");
    EXPECT_EQ(Shader::Find("Test/Missing"), nullptr);
    EXPECT_TRUE(Shader::Find("Test/Red")->isSupported());
    // A shader that doesn't compile is still found by its name; only the support check tells it
    // apart from a working one.
    EXPECT_FALSE(Shader::Find("Test/Broken")->isSupported());
    auto* r = Square({0, 1, 0, 1}, 0, 0, 10);
    // The sprite's own colour is green, so a red pixel can only come from the material's shader.
    r->sharedMaterial = std::make_shared<Material>("red", "Test/Red");
    ASSERT_TRUE(renderer->Render());
    EXPECT_EQ(At(renderer->Screenshot(), 50, 50), (Color{1, 0, 0, 1}));
}

} // namespace
