// Screen adaptation helpers and the canvas scaler's match rules.
#include <cmath>

#include "engine/uikit/Text.h"
#include "ui/ScreenAdaptation.h"
#include "ui_fixture.h"

namespace {

using namespace halvor;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::CanvasScaler;
using engine::ui::RectTransform;

class AdaptationTest : public UiTest {};

// Compares the screen's aspect ratio with the reference's 1920 / 1080 = 1.78. At or above it the
// scaler matches height (1), below it width (0): 2340 x 1080 is 2.17 and gives 1, 1440 x 1080 is
// 1.33 and gives 0, and the equal ratio counts as wide.
TEST_F(AdaptationTest, DynamicCanvasScalerMatchesWidthOnNarrowScreens) {
    struct Case {
        int w, h;
        float match;
    } cases[] = {{2340, 1080, 1}, {1440, 1080, 0}, {1920, 1080, 1}, {1080, 1920, 0}};
    for (auto c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        auto* object = SceneObject::Create("Canvas");
        auto* scaler = object->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {1920, 1080};
        // Start from a value that no case expects, so a helper that leaves the scaler alone fails
        // every row.
        scaler->matchWidthOrHeight = 0.5f;
        // Added last: it adjusts the scaler while being added, and the result is read without
        // running a frame.
        object->AddComponent<DynamicCanvasScaler>();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
    }
}

// At 540 x 1920 the width ratio is 0.5 and the height ratio 1. Halfway between them in log space
// is sqrt(0.5 * 1) = 0.707, where a linear blend would give 0.75.
TEST_F(AdaptationTest, CanvasScalerBlendsWidthAndHeightInLogSpace) {
    CanvasScaler scaler;
    scaler.referenceResolution = {1080, 1920};
    struct Case {
        float match, w, h, scale;
    } cases[] = {{0, 540, 1920, 0.5f}, {1, 540, 1920, 1}, {0.5f, 540, 1920, std::sqrt(0.5f)}, {1, 1080, 3840, 2}};
    for (auto c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.w, c.h), c.scale, 1e-5) << c.match;
    }
    // In this mode the screen size and the reference no longer matter; the scale factor comes back
    // as it is.
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 1.5f;
    EXPECT_EQ(scaler.ScaleFor(100, 100), 1.5f);
}

// The 1080 x 1920 screen is twice the reference on both axes, so the scale is 2 whatever the match
// value: the rectangle measures 540 x 960 units while its world corners still span the whole
// screen.
TEST_F(AdaptationTest, ScaledCanvasCoversTheScreenInReferenceUnits) {
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {540, 960};
    canvas->GetComponent<engine::ui::Canvas>()->Update();
    auto* rt = RectTransform::Of(canvas);
    EXPECT_EQ(rt->size(), (Vector2{540, 960}));
    auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-3);
    EXPECT_NEAR(corners[2].x, 1080, 1e-3);
    EXPECT_NEAR(corners[2].y, 1920, 1e-3);
}

// Both components resize their rectangle as they are added, here by 0.5 on each axis: 200 x 100
// becomes 100 x 50 and 2160 x 1000 becomes 1080 x 500.
TEST_F(AdaptationTest, ScaleWithScreenAndVillageImageScale) {
    engine::Screen::SetResolution(960, 540);
    auto* a = SceneObject::Create("A", canvas->transform());
    RectTransform::Of(a)->SetSizeDelta({200, 100});
    a->AddComponent<ScaleWithScreen>();
    EXPECT_EQ(RectTransform::Of(a)->sizeDelta(), (Vector2{100, 50}));
    auto* plain = SceneObject::Create("Plain");
    plain->AddComponent<ScaleWithScreen>(); // no rectangle: nothing happens
    EXPECT_EQ(dynamic_cast<RectTransform*>(plain->transform()), nullptr);
    auto* v = SceneObject::Create("Village", canvas->transform());
    RectTransform::Of(v)->SetSizeDelta({2160, 1000});
    v->AddComponent<VillageImageScale>();
    EXPECT_EQ(RectTransform::Of(v)->sizeDelta(), (Vector2{1080, 500}));
}

TEST_F(AdaptationTest, UguiScalerScalesActiveRectanglesOnce) {
    auto* root = Box("Root", {100, 100}, {10, 20});
    auto* child = Box("Child", {100, 100}, {4, 4}, root);
    auto* hidden = Box("Hidden", {100, 100}, {4, 4}, root);
    hidden->SetActive(false);
    auto* scaler = root->AddComponent<UguiScaler>();
    scaler->Factor = {2, 3};
    // A frame with Start still false must leave the sizes alone.
    player.Step();
    EXPECT_EQ(RectTransform::Of(root)->sizeDelta(), (Vector2{10, 20}));
    scaler->Start = true;
    // Two frames, to show that the factor is applied once: 10 x 20 becomes 20 x 60, and a second
    // pass would make it 40 x 180. Start drops back to false by itself.
    player.StepFrames(2);
    EXPECT_FALSE(scaler->Start);
    EXPECT_EQ(RectTransform::Of(root)->sizeDelta(), (Vector2{20, 60}));
    EXPECT_EQ(RectTransform::Of(child)->sizeDelta(), (Vector2{8, 12}));
    EXPECT_EQ(RectTransform::Of(hidden)->sizeDelta(), (Vector2{4, 4}));
}

TEST_F(AdaptationTest, FontSetHelperGivesActiveTextsTheFontAndStyle) {
    auto* root = Box("Root", {100, 100}, {10, 20});
    auto* shown = Box("Shown", {0, 0}, {1, 1}, root)->AddComponent<engine::ui::Text>();
    auto* hiddenObject = SceneObject::Create("Hidden", root->transform());
    auto* hidden = hiddenObject->AddComponent<engine::ui::Text>();
    hiddenObject->SetActive(false);
    auto* helper = root->AddComponent<FontSetHelper>();
    // A null font is assigned like any other, so null on the shown text proves the replacement
    // ran, while the inactive text keeps the font it was created with.
    helper->ReplaceFont = nullptr;
    helper->Style = 1;
    helper->Set = true;
    player.Step();
    EXPECT_EQ(shown->font(), nullptr);
    EXPECT_EQ(shown->fontStyle(), engine::ui::FontStyle::Bold);
    EXPECT_NE(hidden->font(), nullptr);
    EXPECT_FALSE(helper->Set);
}

// The anchors span the full 1080 width and the lower half of the 1920 height, and the size delta
// is added to that span: 1080 - 80 = 1000 and 960 + 0 = 960. A null rectangle gives a zero size.
TEST_F(AdaptationTest, GetRealSizeIsTheLocalRectSize) {
    auto* stretched = SceneObject::Create("S", canvas->transform());
    auto* rt = RectTransform::Of(stretched);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0.5f});
    rt->SetSizeDelta({-80, 0});
    EXPECT_EQ(RectTransformUtils::GetRealSize(rt), (Vector2{1000, 960}));
    EXPECT_EQ(RectTransformUtils::GetRealSize(nullptr), (Vector2{0, 0}));
}

} // namespace
