// Animation curves, gradients, value and path tweens on the manual clock, and the settable input.
#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/platform/Input.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/animation/ValueTween.h"

namespace {

using namespace engine;

// Samples curves, gradients, tweens and input at points whose results can be worked out by hand.
// Curves and gradients are pure evaluations without a player. The tweens advance only as the
// manual clock is stepped, so a fixed step of 0.1 s gives a known progress in every frame. Input
// is set between steps and read after them.
TEST(AnimationCurveTest, FlatKeysClampAndHermitePieces) {
    AnimationCurve flat = AnimationCurve::Flat({{0, 0}, {3, 40}});
    // Flat tangents give 40 * (3u² - 2u³). At t = 0.75, u is 0.25 and the factor is 0.1875 -
    // 0.03125 = 0.15625. Times outside 0 to 3 hold the end values.
    struct Case {
        float t, v;
    } cases[] = {{-1, 0}, {0, 0}, {1.5f, 20}, {0.75f, 40 * 0.15625f}, {3, 40}, {9, 40}};
    for (auto c : cases) EXPECT_NEAR(flat.Evaluate(c.t), c.v, 1e-4) << c.t;
    AnimationCurve line = AnimationCurve::Linear(0, 1, 2, 5);
    EXPECT_NEAR(line.Evaluate(0.5f), 2, 1e-5);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    AnimationCurve added;
    added.AddKey({2, 7});
    // Returns the index the key received: time 1 sorts before the existing key at time 2, so it
    // lands at 0.
    EXPECT_EQ(added.AddKey({1, 3}), 0);
    EXPECT_EQ(added.Evaluate(0), 3);
    EXPECT_EQ(added.keys().back().value, 7);
}

TEST(GradientTest, ColourAndAlphaKeysInterpolateAndHold) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), (Color{1, 1, 1, 1}));
    // The colour keys are passed in reverse time order, blue at 0 and red at 1, so they must be
    // sorted. Alpha has its own keys and falls from 1 to 0.
    g.SetKeys({{{1, 0, 0, 1}, 1}, {{0, 0, 1, 1}, 0}}, {{1, 0}, {0, 1}});
    Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5);
    EXPECT_EQ(g.Evaluate(-1), (Color{0, 0, 1, 1}));
    EXPECT_EQ(g.Evaluate(2), (Color{1, 0, 0, 0}));
}

TEST(ValueTweenTest, EasedStepsDelayAndOneEndCallback) {
    Player player(ClockKind::Manual);
    auto* o = SceneObject::Create("T");
    std::vector<float> steps;
    int ends = 0;
    auto* t = ValueTween::Start(
        o, 0, 8, 0.4f, Ease::InCubic, [&](float v) { steps.push_back(v); }, [&] { ++ends; });
    // Set after Start but before the first frame, which is early enough to take effect.
    t->delay = 0.1f;
    player.StepFrames(8, 0.1);
    // The delay ends with the first frame; then progress 0.25, 0.5, 0.75, 1 cubed.
    ASSERT_EQ(steps.size(), 5u);
    // Each value is 8 times the cubed progress, for example 0.5 cubed is 0.125 and gives 1. The
    // three frames left of the eight must add no step.
    float expected[] = {0, 8 * 0.015625f, 8 * 0.125f, 8 * 0.421875f, 8};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(steps[i], expected[i], 1e-4) << i;
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(t->finished());
    EXPECT_FALSE(t->enabled());
    t->Restart();
    t->delay = 0;
    player.StepFrames(4, 0.1);
    EXPECT_EQ(ends, 2);
    // The last case passes a progress of 2 and expects 1, so progress beyond the end is clamped.
    struct EaseCase {
        Ease e;
        float p, v;
    } eases[] = {{Ease::Linear, 0.3f, 0.3f},   {Ease::InQuad, 0.5f, 0.25f},
                 {Ease::OutQuad, 0.5f, 0.75f}, {Ease::InOutCubic, 0.5f, 0.5f},
                 {Ease::OutBounce, 1, 1},      {Ease::InBack, 0, 0},
                 {Ease::Linear, 2, 1}};
    for (auto c : eases) EXPECT_NEAR(Evaluate(c.e, c.p), c.v, 1e-4) << static_cast<int>(c.e);
}

TEST(ValueTweenTest, PathTweenSharesTimeByLength) {
    Player player(ClockKind::Manual);
    auto* o = SceneObject::Create("Mover");
    // The path measures 30 + 10 = 40 units over 0.4 s, so each 0.1 s covers 10 units whichever
    // segment it falls in. Three frames reach the corner exactly.
    PathTween::Start(o, {{0, 0, 0}, {30, 0, 0}, {30, 10, 0}}, 0.4f, Ease::Linear);
    player.StepFrames(1, 0.1); // a quarter of 40 units
    EXPECT_EQ(o->transform()->localPosition(), (Vector3{10, 0, 0}));
    player.StepFrames(2, 0.1);
    EXPECT_EQ(o->transform()->localPosition(), (Vector3{30, 0, 0}));
    player.StepFrames(5, 0.1);
    EXPECT_EQ(o->transform()->localPosition(), (Vector3{30, 10, 0}));
}

TEST(InputTest, PointerButtonsAndAcceleration) {
    Player player(ClockKind::Manual);
    Input::SetAcceleration({0.5f, 0, -1});
    EXPECT_EQ(Input::acceleration().x, 0.5f);
    Input::SetMousePosition({12, 34});
    EXPECT_EQ(Input::mousePosition(), (Vector3{12, 34, 0}));
    Input::SetMouseButton(0, true);
    player.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    player.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::SetMouseButton(0, false);
    player.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A button that was never set reads as released.
    EXPECT_FALSE(Input::GetMouseButton(7));
    Input::SetAcceleration({0, 0, -1});
}

} // namespace
