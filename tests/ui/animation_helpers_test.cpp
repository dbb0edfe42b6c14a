// The small animation and input helpers on the manual clock: sprite frames, the alpha tween, the text
// gradient's corner colours, the eased "_Size", Bézier timing, the fade formula and the shake threshold.
#include "engine/platform/Input.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Time.h"
#include "engine/uikit/CanvasRenderer.h"
#include "engine/uikit/Text.h"
#include "ui/AnimationHelpers.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using namespace halvor;

class HelperTest : public UiTest {};

// A 4 x 4 sprite whose only distinguishing mark is its name, which the tests read back to tell the
// frames apart.
std::shared_ptr<Sprite> MakeSprite(const char* name) {
    return std::make_shared<Sprite>(name, std::make_shared<Texture>(name, 4, 4), Rect{0, 0, 4, 4}, Vector2{0.5f, 0.5f});
}

// The index starts at -1, so the first elapsed interval shows f0 and not f1. Without loop, the
// step after the last sprite goes back to f0 and clears ready, and later frames change nothing.
TEST_F(HelperTest, ImageAnimationStepsOneFramePerFrameAndStopsOnTheFirst) {
    auto* o = Box("Anim", {100, 100}, {10, 10});
    auto* anim = o->AddComponent<ImageAnimation>();
    anim->spriteFrames = {MakeSprite("f0"), MakeSprite("f1"), MakeSprite("f2")};
    anim->loop = false;
    auto* image = o->GetComponent<Image>();
    // Frame time 0.1 = the interval: one step per frame. Float sums may lag a frame, so the
    // interval is a hair under.
    anim->frameInterval = 0.0999f;
    struct Step {
        const char* shown;
        int idx;
        bool ready;
    } steps[] = {{"f0", 0, true}, {"f1", 1, true}, {"f2", 2, true}, {"f0", 0, false}, {"f0", 0, false}};
    for (auto s : steps) {
        player.StepFrames(1, 0.1);
        EXPECT_EQ(image->overrideSprite()->name(), s.shown);
        EXPECT_EQ(anim->idx, s.idx);
        EXPECT_EQ(anim->ready, s.ready);
    }
    // A long frame still moves one frame only.
    auto* looping = Box("Loop", {100, 100}, {10, 10})->AddComponent<ImageAnimation>();
    looping->spriteFrames = anim->spriteFrames;
    // Each of these frames lasts a whole second, yet the index goes from -1 to 0 and then to 1:
    // surplus time is not turned into extra steps.
    player.StepFrames(1, 1.0);
    EXPECT_EQ(looping->idx, 0);
    player.StepFrames(1, 1.0);
    EXPECT_EQ(looping->idx, 1);
    // With no sprites the animation does not become ready and the index keeps its starting value.
    auto* empty = Box("Empty", {100, 100}, {10, 10})->AddComponent<ImageAnimation>();
    player.StepFrames(2, 1.0);
    EXPECT_FALSE(empty->ready);
    EXPECT_EQ(empty->idx, -1);
}

TEST_F(HelperTest, TweenAlphaReachesChildrenAndEndsAtOnceWithoutDuration) {
    auto* panel = Box("Panel", {100, 100}, {10, 10});
    auto* child = Box("Child", {100, 100}, {10, 10}, panel);
    auto* childImage = child->GetComponent<Image>();
    auto* panelImage = panel->GetComponent<Image>();
    ASSERT_TRUE(childImage && panelImage);
    auto* tween = panel->AddComponent<TweenAlphaUGUI>();
    tween->IncludeChildren = true;
    tween->SetValue(0.5f);
    EXPECT_EQ(childImage->color().a, 0.5f);
    // Only alpha is written; the other colour channels keep their values.
    EXPECT_EQ(panelImage->color().r, 1);
    // Begin reuses the tween already on the object. A duration of 0 puts the end value in place at
    // once and leaves the component disabled, so no frame is needed before the checks.
    auto* again = TweenAlphaUGUI::Begin(panel, 0, 0.2f);
    EXPECT_EQ(again, tween);
    EXPECT_FLOAT_EQ(tween->value(), 0.2f);
    EXPECT_FALSE(tween->enabled());
    // The new run starts from the current alpha, 0.2. Halfway through its one second the value is
    // 0.2 + 0.8 * 0.5 = 0.6, on the panel and on its child alike.
    TweenAlphaUGUI::Begin(panel, 1, 1.0f);
    EXPECT_FLOAT_EQ(tween->from, 0.2f);
    player.StepFrames(1, 0.5); // the first frame samples the start
    player.StepFrames(1, 0.5);
    EXPECT_NEAR(tween->value(), 0.6f, 1e-5);
    EXPECT_NEAR(childImage->color().a, 0.6f, 1e-5);
    // Without a graphic to read from, the value is reported as 1.
    auto* bare = SceneObject::Create("Bare", canvas->transform())->AddComponent<TweenAlphaUGUI>();
    EXPECT_EQ(bare->value(), 1);
}

TEST_F(HelperTest, TextGradientColoursEachGlyphTopAndBottom) {
    auto* o = SceneObject::Create("Label", canvas->transform());
    RectTransform::Of(o)->SetSizeDelta({400, 100});
    auto* text = o->AddComponent<Text>();
    text->SetText("ab");
    auto* gradient = o->AddComponent<TextGradientColor>();
    gradient->topColor = {255, 0, 0, 255};
    gradient->bottomColor = {0, 0, 255, 128};
    // Builds the mesh directly, so the vertices can be read without running a frame.
    text->UpdateGeometry();
    auto* canvasRenderer = o->GetComponent<CanvasRenderer>();
    ASSERT_TRUE(canvasRenderer);
    const auto& verts = canvasRenderer->vertices();
    ASSERT_EQ(verts.size(), 12u);
    // Each glyph is two triangles of six vertices, so "ab" gives 12. Within a glyph, vertices 0, 1
    // and 5 lie on the top edge and 2, 3 and 4 on the bottom edge. The bottom colour's alpha of
    // 128 shows that alpha is taken over as well.
    const bool top[6] = {true, true, false, false, false, true};
    for (std::size_t i = 0; i < verts.size(); ++i)
        EXPECT_EQ(verts[i].color, top[i % 6] ? gradient->topColor : gradient->bottomColor) << i;
    // Ties the table to the geometry: vertex 0 really lies above vertex 2.
    EXPECT_GT(verts[0].position.y, verts[2].position.y);
}

TEST_F(HelperTest, CustomImageGrowsSizeCubicallyAndShrinksWhenDisabled) {
    auto* o = Box("Glow", {100, 100}, {10, 10});
    auto* image = o->GetComponent<Image>();
    // The tween writes "_Size" into the image's material, so this image needs one of its own; the
    // last part of the test covers an image that has none.
    image->SetMaterial(std::make_shared<Material>("glow", "UI/Glow"));
    int finished = 0;
    auto* custom = o->AddComponent<CustomImage>();
    custom->tweenFinish = [&] { ++finished; };
    // Duration 0.5, end 20, cubic ease-in: 20 * (t / 0.5)^3.
    struct Sample {
        // Time since the start of the tween, used in failure messages; the loop advances 0.125 s
        // per row. At 0.25 s the size is 20 * 0.5^3 = 2.5.
        double at;
        float size;
    } samples[] = {{0.125, 20 * 0.015625f}, {0.25, 2.5f}, {0.375, 20 * 0.421875f}, {0.5, 20}};
    player.StepFrames(1, 0.0); // the tween's first frame, at 0
    for (auto s : samples) {
        player.StepFrames(1, 0.125);
        EXPECT_NEAR(image->material()->GetFloat("_Size"), s.size, 1e-3) << s.at;
    }
    // The callback runs once, on reaching the end.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(custom->tempValue, 20);
    // Disabling puts the size back to 0 and clears the renderer's pop instruction at once, without
    // a frame.
    custom->SetEnabled(false);
    EXPECT_EQ(image->material()->GetFloat("_Size"), 0);
    auto* canvasRenderer = o->GetComponent<CanvasRenderer>();
    ASSERT_TRUE(canvasRenderer);
    EXPECT_FALSE(canvasRenderer->hasPopInstruction());
    // The shared default material is never written.
    auto* plain = Box("Plain", {100, 100}, {10, 10});
    plain->AddComponent<CustomImage>();
    // Four seconds, far beyond the half-second tween, so any write to the default material would
    // have happened by now.
    player.StepFrames(40, 0.1);
    EXPECT_FALSE(Graphic::defaultMaterial()->HasProperty("_Size"));
}

// The object moves on a quadratic curve through from, center and to. At t = 0.5, x is 0.5 * 10 +
// 0.25 * 20 = 10 and y is 0.5 * 10 = 5. With 0.05 s frames t grows by 0.1 per frame without smooth
// and by 0.05 with it.
TEST_F(HelperTest, BezierTimingWithAndWithoutSmooth) {
    struct Case {
        bool smooth;
        int framesToMidpoint;
        int framesToEnd;
    } cases[] = {{false, 5, 11}, {true, 10, 21}};
    for (auto c : cases) {
        auto* o = SceneObject::Create("Mover");
        auto* move = o->AddComponent<BezierMove>();
        move->smooth = c.smooth;
        move->from = {0, 0, 0};
        move->center = {10, 10, 0};
        move->to = {20, 0, 0};
        player.StepFrames(c.framesToMidpoint, 0.05); // 0.25 s without smooth, 0.5 s with
        EXPECT_NEAR(move->t, 0.5f, 1e-5) << c.smooth;
        player.StepFrames(1, 0.05); // placed at the midpoint parameter
        EXPECT_NEAR(o->transform()->localPosition().x, 10, 1e-4);
        EXPECT_NEAR(o->transform()->localPosition().y, 5, 1e-4);
        // Each frame places the object first and advances t afterwards, so the position lags one
        // frame. One frame was spent on the midpoint check and one is kept for the end: 5 + 1 + 4
        // = 10 frames of 0.1 bring t to 1 without smooth, 10 + 1 + 9 = 20 of 0.05 with it.
        player.StepFrames(c.framesToEnd - c.framesToMidpoint - 2, 0.05);
        EXPECT_EQ(move->t, 1);
        EXPECT_TRUE(move->enabled());
        player.StepFrames(1, 0.05); // the first frame after reaching 1 places it at the end and stops
        EXPECT_EQ(o->transform()->localPosition(), (Vector3{20, 0, 0}));
        EXPECT_FALSE(move->enabled());
        // Reset makes a finished move usable again: enabled, with t back at 0.
        move->Reset();
        EXPECT_TRUE(move->enabled());
        EXPECT_EQ(move->t, 0);
    }
}

TEST_F(HelperTest, FadeAcceleratesToMaxAlphaAndNeedsAMaterial) {
    auto* o = SceneObject::Create("Fog");
    auto mat = std::make_shared<Material>("fog", "Particles/Additive");
    // The material starts with alpha 1, but the first expected value is 0.01: the fade counts up
    // from 0, not from the material's alpha. Red must survive each write.
    mat->SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 1});
    o->AddComponent<MeshRenderer>()->material = mat;
    auto* fade = o->AddComponent<FadeInOut>();
    fade->fadeSpeed = 10;
    fade->maxAlpha = 0.18f;
    // alpha += curTime / fadeSpeed each frame: 0.01, 0.03, 0.06, 0.10, 0.15, then capped at 0.18.
    float expected[] = {0.01f, 0.03f, 0.06f, 0.10f, 0.15f, 0.18f, 0.18f};
    for (float a : expected) {
        player.StepFrames(1, 0.1);
        EXPECT_NEAR(mat->GetColor("_TintColor").a, a, 1e-5);
    }
    EXPECT_EQ(mat->GetColor("_TintColor").r, 0.5f);
    // Stopping also deactivates the object and clears the accumulated time, so a later fade would
    // accelerate from the beginning again.
    fade->StopFadeInOut();
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(fade->curTime, 0);
    // With no renderer there is no material to fade, and the component switches itself off on its
    // first frame.
    auto* bare = SceneObject::Create("Bare")->AddComponent<FadeInOut>();
    player.StepFrames(1);
    EXPECT_FALSE(bare->enabled());
}

TEST_F(HelperTest, ShakeFiresOnASharpRiseOnly) {
    struct Case {
        std::vector<float> xs;
        // Number of the reading that fires, counted from 1, or -1 for no shake. Each reading is
        // compared with the one before it, so steps of 0.4 stay under the threshold although they
        // add up to 1.6.
        int firesAt;
    } cases[] = {{{0.2f, 1.8f}, 2},                    // a jump of 1.6 over threshold 1.5
                 {{0.2f, 0.6f, 1.0f, 1.4f, 1.8f}, -1}, // the same distance drifted slowly
                 {{1.6f}, 1},                          // against 0 before the first reading
                 {{1.8f, 0.2f}, 1}};
    for (const auto& c : cases) {
        auto* shake = SceneObject::Create("Phone")->AddComponent<PhoneShake>();
        int fired = 0, firedAt = -1, readings = 0;
        shake->OnShaked = [&] { ++fired; };
        shake->OnShakeVec = [&](Vector3) { ++readings; };
        shake->StartListenShake(1.5f);
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            Input::SetAcceleration({c.xs[i], 0, -1});
            player.StepFrames(1);
            if (fired && firedAt < 0) firedAt = static_cast<int>(i) + 1;
        }
        // The reading is held for three more frames: a shake fires once, and listening has ended
        // by itself after it. Without a shake it goes on until it is stopped.
        player.StepFrames(3);
        EXPECT_EQ(firedAt, c.firesAt);
        EXPECT_EQ(fired, c.firesAt < 0 ? 0 : 1);
        EXPECT_EQ(shake->listening(), c.firesAt < 0);
        shake->StopListenShake();
        EXPECT_FALSE(shake->listening());
        EXPECT_GE(readings, 1);
    }
    // The acceleration is global input state, so it goes back to the resting value for the tests
    // that follow.
    Input::SetAcceleration({0, 0, -1});
}

} // namespace
