// The weather fade, the sky's hour and its light, and the sky preset builders, on the manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/ParticleSystem.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/TimeOfDaySky.h"
#include "render/TOD_RainAndShow.h"
#include "render/TOD_SkyMgr.h"
#include "render/TOD_SkyPresetCreation.h"

namespace {

using namespace engine;
using halvor::TOD_RainAndShow;
using halvor::TOD_SkyMgr;
using halvor::TOD_SkyPresetCreation;

class RainTest : public ::testing::Test {
protected:
    // The children and their rates must exist before the rain component is added, because it
    // collects them then, remembers the rates and sets them to zero. With a fade time of 10, each
    // second changes the rate by a tenth of its full value.
    void SetUp() override {
        auto* root = SceneObject::Create("Rain");
        for (float rate : {100.0f, 40.0f}) {
            auto* drops = SceneObject::Create("Drops", root->transform());
            drops->AddComponent<ParticleSystem>()->rateOverTime = rate;
        }
        rain = root->AddComponent<TOD_RainAndShow>();
        rain->FadeTime = 10;
    }
    std::vector<float> Rates() const {
        std::vector<float> out;
        for (auto* p : rain->Pars) out.push_back(p->rateOverTime);
        return out;
    }
    // Runs in steps of a tenth of a second. Adding 0.5 rounds to the nearest count, as a product
    // like 7.4 * 10 may fall just below the whole number and lose a step when cut.
    void Seconds(double s) { player.StepFrames(static_cast<int>(s * 10 + 0.5), 0.1); }
    Player player;
    TOD_RainAndShow* rain = nullptr;
};

// Compares with a tolerance, since the fade adds up many steps of 0.1 in floating point. It checks
// the size first, so a wrong number of emitters fails without reading past the end.
MATCHER_P2(RatesNear, a, b, "") {
    return arg.size() == 2 && std::abs(arg[0] - a) < 0.01f && std::abs(arg[1] - b) < 0.01f;
}

TEST_F(RainTest, FadesInFromNothingAndHoldsTheAuthoredRate) {
    EXPECT_EQ(rain->Emissions, (std::vector<float>{100, 40}));
    EXPECT_THAT(Rates(), RatesNear(0, 0));
    rain->Play(true);
    struct Step {
        double seconds;
        float a, b;
    };
    // The times add up: after 2.5 of 10 seconds the rates are a quarter of 100 and 40, after 5 a
    // half. At 12 and 17 seconds they are held at the full value and do not grow further.
    for (const Step& s : {Step{2.5, 25, 10}, Step{2.5, 50, 20}, Step{7, 100, 40}, Step{5, 100, 40}}) {
        Seconds(s.seconds);
        EXPECT_THAT(Rates(), RatesNear(s.a, s.b)) << rain->CurTime();
    }
    EXPECT_TRUE(rain->isChange()); // a finished fade-in keeps applying the full rate
    EXPECT_TRUE(rain->sceneObject()->activeSelf());
    EXPECT_TRUE(rain->Pars[0]->isPlaying());
}

TEST_F(RainTest, StopWithinTheFadeInFadesDownFromTheAuthoredRateThenHides) {
    rain->Play(true);
    Seconds(5);
    // The fade-in is at half here, but the fade-out counts down from the full rate: 2.5 seconds
    // later it is at 75 and 30, above the 50 and 20 it had reached.
    rain->Stop(true);
    Seconds(2.5);
    EXPECT_THAT(Rates(), RatesNear(75, 30));
    // 9.9 seconds into the fade-out; the 0.2 that follow pass the 10-second mark and the object is
    // hidden.
    Seconds(7.4);
    EXPECT_TRUE(rain->sceneObject()->activeSelf()); // still within the fade
    Seconds(0.2);
    EXPECT_FALSE(rain->sceneObject()->activeSelf());
    EXPECT_THAT(Rates(), RatesNear(0, 0));
    EXPECT_FALSE(rain->isChange());
}

TEST_F(RainTest, StopAtOnceEndsAFadeInAndALaterFadeStartsFromNothing) {
    rain->Play(true);
    Seconds(5);
    // Without a fade the rates drop and the object hides within the call; no frame is needed.
    rain->Stop(false);
    EXPECT_THAT(Rates(), RatesNear(0, 0));
    EXPECT_FALSE(rain->sceneObject()->activeSelf());
    rain->Play(true);
    Seconds(1);
    // One second gives a tenth of the full rates. Had the fade resumed from its 5 seconds, they
    // would be 60 and 24.
    EXPECT_THAT(Rates(), RatesNear(10, 4));
    // Cuts a running fade short and applies the full rates at once.
    rain->Play(false);
    EXPECT_THAT(Rates(), RatesNear(100, 40));
}

TEST(Sky, HourRoundTripsAndSetsTheSunAndTheSkyColour) {
    Player player;
    auto* o = SceneObject::Create("Sky");
    auto* sky = o->AddComponent<TimeOfDaySky>();
    // A single key makes the gradient constant, so the colour checks depend only on whether day or
    // night is chosen.
    sky->dayColor.SetKeys({{{0.2f, 0.5f, 1, 1}, 0}}, {});
    sky->nightColor.SetKeys({{{0, 0, 0.1f, 1}, 0}}, {});
    auto* mgr = o->AddComponent<TOD_SkyMgr>();
    struct Case {
        double hour;
        float sun;
    };
    // Covers night, the rise at 6 with a third of the sun, full day until at least 17, and the
    // late evening. The hour itself must come back exactly, without rounding.
    for (const Case& c : {Case{0, 0}, Case{5.5, 0}, Case{6, 1.0f / 3}, Case{12, 1}, Case{17, 1}, Case{23.75, 0}}) {
        mgr->SetCurHour(c.hour);
        EXPECT_EQ(mgr->GetCurHour(), c.hour);
        EXPECT_NEAR(sky->sunVisibility(), c.sun, 1e-4) << c.hour;
    }
    mgr->SetCurHour(12);
    EXPECT_EQ(sky->skyColor(), (Color{0.2f, 0.5f, 1, 1}));
    mgr->SetCurHour(0);
    EXPECT_EQ(sky->skyColor(), (Color{0, 0, 0.1f, 1}));
    EXPECT_EQ(TimeOfDaySky::instance(), sky);

    // Its object has no sky component, so the hour set is dropped and reads as 0, even though
    // another sky exists in the scene.
    auto* bare = SceneObject::Create("NoSky")->AddComponent<TOD_SkyMgr>();
    bare->SetCurHour(8);
    EXPECT_EQ(bare->GetCurHour(), 0);
}

TEST(SkyPresets, GradientColoursAndKeys) {
    const Gradient g = TOD_SkyPresetCreation::CreateGradient();
    ASSERT_EQ(g.colorKeys().size(), 2u);
    EXPECT_EQ(g.colorKeys()[0].time, 0);
    EXPECT_EQ(g.colorKeys()[1].time, 1);
    ASSERT_EQ(g.alphaKeys().size(), 2u);
    // Both alpha keys hold 0, so the gradient is white but fully transparent at every sampled
    // time.
    for (float t : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(g.Evaluate(t), (Color{1, 1, 1, 0}));

    struct Case {
        const char* text;
        Color color;
    };
    // Covers six and eight digits in either case, the short form and a colour name. In the short
    // form each digit is doubled, so 8 becomes 88, which is 136. What cannot be parsed (no hash
    // sign, a wrong digit, a wrong length, an unknown name) gives transparent black.
    const Case cases[] = {
        {"#FF8000", {1, 128 / 255.0f, 0, 1}},
        {"#ff800040", {1, 128 / 255.0f, 0, 64 / 255.0f}},
        {"#F80", {1, 136 / 255.0f, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"FF8000", {0, 0, 0, 0}},
        {"#GG0000", {0, 0, 0, 0}},
        {"#12345", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"rouge", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(TOD_SkyPresetCreation::GetColor(c.text), c.color) << c.text;

    // The value comes first and the time second, which is easy to swap. The optional third and
    // fourth arguments are the incoming and outgoing tangents.
    const Keyframe k = TOD_SkyPresetCreation::CreateKey(0.5f, 0.25f);
    EXPECT_EQ(k.value, 0.5f);
    EXPECT_EQ(k.time, 0.25f);
    EXPECT_EQ(k.inTangent, 0);
    const Keyframe t = TOD_SkyPresetCreation::CreateKey(1, 2, 3, 4);
    EXPECT_EQ(t.inTangent, 3);
    EXPECT_EQ(t.outTangent, 4);
}

} // namespace
