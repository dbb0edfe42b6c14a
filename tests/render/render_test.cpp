// Drawing UI frames headless: pixels of images and texts, batching, and no draw for an unchanged screen.
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/renderer/ScreenRenderer.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(200, 100);
        renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        SceneObject::DestroyImmediate(canvas);
        renderer.reset();
    }
    // Anchors are fractions of the canvas, and a zero size delta makes the rectangle exactly the
    // anchored box: {0, 0} to {0.5, 1} covers x 0..100 over the full height of the 200 by 100
    // screen.
    RectTransform* Child(const char* name, Vector2 anchorMin, Vector2 anchorMax) {
        auto* rt = RectTransform::Of(SceneObject::Create(name, canvas->transform()));
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetSizeDelta({0, 0});
        return rt;
    }
    // Image rows count from the top while UI positions count from the bottom, so 10 from the
    // bottom of a 100-pixel image is row 89.
    Color Pixel(const std::shared_ptr<Texture>& shot, int x, int yFromBottom) {
        return shot->GetPixel(x, shot->height() - 1 - yFromBottom);
    }

    Player player;
    std::unique_ptr<render::ScreenRenderer> renderer;
    SceneObject* canvas = nullptr;
};

TEST_F(RenderTest, ImagesCoverTheirRectanglesInHierarchyOrder) {
    auto* left = Child("Left", {0, 0}, {0.5f, 1})->sceneObject()->AddComponent<Image>();
    left->SetColor({1, 0, 0, 1});
    auto* bar = Child("Bar", {0, 0}, {1, 0.5f})->sceneObject()->AddComponent<Image>();
    bar->SetColor({0, 0, 1, 1});
    bar->SetType(Image::Type::Filled);
    // The bar is 200 pixels wide, so this fill ends at x 150; the samples at 140 and 160 lie on
    // either side of the edge.
    bar->SetFillAmount(0.75f);
    ASSERT_TRUE(renderer->Render());
    auto shot = renderer->Screenshot();
    struct Case {
        int x, y;
        Color expected;
    } cases[] = {
        {10, 90, {1, 0, 0, 1}},  // left half, above the bar
        {10, 10, {0, 0, 1, 1}},  // the bar is drawn over the left half
        {140, 10, {0, 0, 1, 1}}, // inside the 75 % fill
        {160, 10, {0, 0, 0, 1}}, // beyond it: the background
        {150, 90, {0, 0, 0, 1}},
    };
    for (auto& c : cases) EXPECT_EQ(Pixel(shot, c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Render returns whether it drew. A colour change and a move must each cause one new frame, and
// the call after that frame must again find nothing to do.
TEST_F(RenderTest, UnchangedScreenIsNotDrawnAgain) {
    auto* image = Child("Image", {0, 0}, {1, 1})->sceneObject()->AddComponent<Image>();
    EXPECT_TRUE(renderer->Render());
    EXPECT_GT(renderer->drawCallsLastFrame(), 0);
    EXPECT_FALSE(renderer->Render());
    // A skipped frame also resets the counter, so it does not keep the number from the last real
    // draw.
    EXPECT_EQ(renderer->drawCallsLastFrame(), 0);
    image->SetColor({0, 1, 0, 1});
    EXPECT_TRUE(renderer->Render());
    image->transform()->SetLocalPosition({5, 0, 0});
    EXPECT_TRUE(renderer->Render());
    EXPECT_FALSE(renderer->Render());
}

TEST_F(RenderTest, MeshesOfOneMaterialAndTextureShareADrawCall) {
    for (int i = 0; i < 5; ++i) Child("Plain", {0, 0}, {0.1f, 0.1f})->sceneObject()->AddComponent<Image>();
    auto* text = Child("Text", {0, 0}, {1, 1})->sceneObject()->AddComponent<Text>();
    text->SetText("abc");
    // Has the same material as the first five, but the text comes between them in the hierarchy.
    // Joining it to their batch would draw it under the text, so it costs a third call.
    Child("Plain", {0, 0}, {0.1f, 0.1f})->sceneObject()->AddComponent<Image>();
    renderer->Render();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 3); // the plain images, the text, the last image
}

TEST_F(RenderTest, ChineseTextCoversPixelsWhereItsGeneratorPutIt) {
    ASSERT_TRUE(Font::Default()) << "fonts-wqy-microhei is not installed";
    auto* text = Child("Text", {0, 0}, {1, 1})->sceneObject()->AddComponent<Text>();
    text->SetText("正在更新");
    text->SetFontSize(32);
    text->SetAlignment(TextAnchor::MiddleCenter);
    renderer->Render();
    auto shot = renderer->Screenshot();
    const auto& verts = text->cachedTextGenerator().verts();
    // Four vertices for each of the four characters.
    ASSERT_EQ(verts.size(), 16u);
    EXPECT_EQ(text->cachedTextGenerator().characterCountVisible(), 4);
    // Each round takes one glyph's quad, so g / 4 is the index of the character.
    for (std::size_t g = 0; g < verts.size(); g += 4) {
        // Corners: top-left, top-right, bottom-right, bottom-left, relative to the centre pivot.
        EXPECT_GT(verts[g].position.y, verts[g + 3].position.y);
        EXPECT_LT(verts[g].position.x, verts[g + 1].position.x);
        // Counts bright pixels inside the glyph's own quad, and lit ones near the bottom edge of
        // the screen where no text belongs.
        int inked = 0, outside = 0;
        // Vertex positions are relative to the centre of the 200 by 100 screen; adding 100 and 50
        // turns them into pixels from the lower left.
        for (float y = verts[g + 3].position.y; y < verts[g].position.y; ++y)
            for (float x = verts[g].position.x; x < verts[g + 1].position.x; ++x)
                inked += Pixel(shot, static_cast<int>(100 + x), static_cast<int>(50 + y)).r > 0.5f;
        // Samples every third column of the row 2 pixels above the bottom. Text of size 32 centred
        // in 100 pixels stays well away from it.
        for (int x = 0; x < 200; x += 3) outside += Pixel(shot, x, 2).r > 0.1f;
        // A threshold and not an exact count, since the number of covered pixels depends on the
        // font's shapes and smoothing.
        EXPECT_GT(inked, 20) << "glyph " << g / 4;
        EXPECT_EQ(outside, 0);
    }
}

// Encodes and decodes again, so both directions must agree on size and colour. An image with no
// sprite or colour set is expected to be plain white.
TEST_F(RenderTest, ScreenshotIsAPng) {
    Child("Image", {0, 0}, {1, 1})->sceneObject()->AddComponent<Image>();
    renderer->Render();
    auto png = renderer->Screenshot()->EncodePng();
    auto decoded = Texture::DecodePng("shot", png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 200);
    EXPECT_EQ(decoded->GetPixel(100, 50), (Color{1, 1, 1, 1}));
}

} // namespace
