// Lamps and glows following the sky's sun, lightmaps brought in by templates, the self-removing
// light, on the manual clock.
#include <gtest/gtest.h>

#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/TimeOfDaySky.h"
#include "render/LightingHelpers.h"

namespace {

using namespace engine;
using namespace halvor;

// The morning hour at which the sky's sun has the given visibility (the inverse of its ramp).
double HourFor(float visibility) { return 6 + 12 / 3.14159265358979 * std::asin(visibility * 0.3 - 0.1); }

// The lamp's intensity is its starting value times 1 - visibility, so at 0.25 it is 2 x 0.75 =
// 1.5.
TEST(PointLightControl, IntensityFollowsTheMissingSun) {
    Player player;
    auto* lamp = SceneObject::Create("Lamp");
    auto* light = lamp->AddComponent<Light>();
    // Set before the control is added, because the control records the intensity it finds at that
    // moment as its full strength.
    light->intensity = 2;
    auto* control = lamp->AddComponent<PointLightControl>();
    EXPECT_EQ(control->lightsIntensity, 2);
    player.Step();
    EXPECT_EQ(light->intensity, 2); // no sky: nothing happens
    auto* sky = SceneObject::Create("Sky")->AddComponent<TimeOfDaySky>();
    struct Case {
        float visibility, intensity;
    };
    // The first case takes the light to 0 and the next expects 1.5, which works only if the value
    // comes from the recorded strength and not from the light's current one.
    for (const Case& c : {Case{1, 0}, Case{0.25f, 1.5f}, Case{0, 2}, Case{0.5f, 1}}) {
        sky->SetHour(HourFor(c.visibility));
        player.Step();
        EXPECT_NEAR(light->intensity, c.intensity, 1e-4) << c.visibility;
    }
}

TEST(PointLightEffectControl, StartColourFadesInAtNightAndRestarts) {
    Player player;
    auto* glow = SceneObject::Create("Glow");
    auto* p = glow->AddComponent<ParticleSystem>();
    p->startColor = {1, 0.5f, 0.25f, 1};
    glow->AddComponent<PointLightEffectControl>();
    auto* sky = SceneObject::Create("Sky")->AddComponent<TimeOfDaySky>();
    sky->SetHour(HourFor(0.25f));
    player.Step();
    EXPECT_NEAR(p->startColor.r, 0.75f, 1e-4);
    EXPECT_NEAR(p->startColor.g, 0.375f, 1e-4);
    EXPECT_NEAR(p->startColor.a, 0.75f, 1e-4);
    EXPECT_TRUE(p->isPlaying());
    // At noon the ramp that HourFor inverts gives (1 + 0.1) / 0.3, well above 1, so the exact
    // zeros show that the colour stops at nothing and does not turn negative.
    sky->SetHour(12);
    player.Step();
    EXPECT_EQ(p->startColor, (Color{0, 0, 0, 0}));
}

// The scene owns maps 0 to 2, the first instance appends 3 and 4, and the second 5 and 6. A
// renderer's final index is its local index plus the list's length before its instance was added.
TEST(PrefabLightmapUtil, InstancesAppendTheirMapsAndGiveThemBack) {
    Player player;
    auto tex = [](const char* name) { return std::make_shared<Texture>(name, 1, 1); };
    LightmapSettings::SetLightmaps({{tex("a"), tex("a_dir")}, {tex("b"), tex("b_dir")}, {tex("c"), tex("c_dir")}});
    std::vector<Renderer*> second;
    std::vector<SceneObject*> instances;
    for (int n = 0; n < 2; ++n) {
        auto* o = SceneObject::Create("House");
        auto* util = o->AddComponent<PrefabLightmapUtil>();
        std::vector<Renderer*> renderers;
        for (int i = 0; i < 2; ++i) {
            auto* r = SceneObject::Create("Wall", o->transform())->AddComponent<Renderer>();
            util->m_RendererInfo.push_back({r, i, {0.5f, 0.5f, 0.5f * i, 0}});
            renderers.push_back(r);
        }
        // This entry has to be skipped without disturbing the ones before it.
        util->m_RendererInfo.push_back({nullptr, 0, {}}); // a renderer that no longer exists
        util->m_LightmapsColor = {tex("h0"), tex("h1")};
        util->lightmapsDir = {tex("h0_dir"), tex("h1_dir")};
        // Stepping once per instance fixes the order in which they append, on which the indices
        // below depend.
        player.Step();
        second = renderers;
        instances.push_back(o);
    }
    ASSERT_EQ(LightmapSettings::lightmaps().size(), 7u);
    EXPECT_EQ(second[0]->lightmapIndex, 5);
    EXPECT_EQ(second[1]->lightmapIndex, 6);
    EXPECT_EQ(second[1]->lightmapScaleOffset, (Vector4{0.5f, 0.5f, 0.5f, 0}));
    EXPECT_EQ(LightmapSettings::lightmaps()[6].lightmapDir->name(), "h1_dir");

    SceneObject::Destroy(instances[0]); // in the middle: emptied, the second keeps its indices
    player.Step();
    ASSERT_EQ(LightmapSettings::lightmaps().size(), 7u);
    EXPECT_FALSE(LightmapSettings::lightmaps()[3].lightmapColor);
    EXPECT_TRUE(LightmapSettings::lightmaps()[5].lightmapColor);
    // The shrink also drops slots 3 and 4, emptied earlier, so the size falls from 7 to 3 and not
    // to 5.
    SceneObject::Destroy(instances[1]); // the end: the list shrinks back to the scene's own
    player.Step();
    EXPECT_EQ(LightmapSettings::lightmaps().size(), 3u);
    // The lightmap list is static and outlives the test, so it is emptied for those that follow.
    LightmapSettings::SetLightmaps({});
}

TEST(DeleteLight, GoesAfterThreeSeconds) {
    Player player;
    auto* flash = SceneObject::Create("Flash");
    flash->AddComponent<Light>();
    flash->AddComponent<DeleteLight>();
    // A weak handle can be asked about the object after its removal, when the raw pointer may
    // dangle.
    auto weak = flash->Weak();
    player.StepFrames(32, 0.1); // past 3 s
    auto alive = weak.lock();
    EXPECT_TRUE(!alive || alive->destroyed());
    auto* lamp = SceneObject::Create("Lamp");
    lamp->AddComponent<DeleteLight>();
    auto kept = lamp->Weak();
    // 29 x 0.1 = 2.9 s, just short of the limit, so the object must still exist; this one has no
    // Light at all.
    player.StepFrames(29, 0.1);
    EXPECT_FALSE(kept.expired());
}

} // namespace
