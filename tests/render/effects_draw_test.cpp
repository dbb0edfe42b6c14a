// Effects drawn headless through the world pass: particles as camera-facing quads, a skinned mesh in
// its current pose, and a lit mesh under point lights, the ambient light and lightmaps.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/graphics/Light.h"
#include "engine/resources/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/ParticleSystemRenderer.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/renderer/ScreenRenderer.h"
#include "engine/renderer/ShaderLibrary.h"
#include "camera_fixture.h"

namespace {

using namespace engine;

using ParticleDraw = CameraFixture;
using SkinnedDraw = CameraFixture;
using LitDraw = CameraFixture;

TEST_F(ParticleDraw, QuadsLandWhereTheParticlesAreInTheirColour) {
    auto* fx = SceneObject::Create("Sparks");
    fx->transform()->SetPosition({2, 1, 0});
    auto* p = fx->AddComponent<ParticleSystem>();
    p->startColor = {0, 1, 0, 1};
    p->startSize = 2;
    p->rateOverTime = 10;
    fx->AddComponent<ParticleSystemRenderer>();
    auto material = std::make_shared<Material>("spark", "UI/Default");
    fx->GetComponent<MeshRenderer>()->sharedMaterials = {material};
    p->Play();
    player.StepFrames(12); // 0.2 s: two particles, both at the emitter
    ASSERT_EQ(p->particleCount(), 2u);
    ASSERT_TRUE(renderer->Render());
    auto shot = renderer->Screenshot();
    EXPECT_EQ(shot->GetPixel(70, 40), (Color{0, 1, 0, 1})); // the quad's centre (rows from the top)
    EXPECT_EQ(shot->GetPixel(62, 32), (Color{0, 1, 0, 1})); // inside its 20-pixel square
    EXPECT_EQ(shot->GetPixel(30, 40), (Color{0, 0, 0, 1}));
    EXPECT_EQ(shot->GetPixel(70, 65), (Color{0, 0, 0, 1}));
    p->Stop();
    p->Clear();
    player.Step();
    renderer->Render();
    EXPECT_EQ(renderer->Screenshot()->GetPixel(70, 40), (Color{0, 0, 0, 1})); // cleared: nothing drawn
    SceneObject::DestroyImmediate(fx);
}

TEST_F(SkinnedDraw, TheMeshIsDrawnWhereItsBoneIsNow) {
    auto* body = SceneObject::Create("Body");
    auto* bone = SceneObject::Create("Bone", body->transform());
    bone->transform()->SetLocalScale({2, 2, 1});
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = Mesh::Quad();
    skin->bones = {bone->transform()};
    skin->boneOfVertex = {0, 0, 0, 0};
    auto material = std::make_shared<Material>("skin", "UI/Default");
    material->SetColor("_Color", {1, 0, 1, 1});
    skin->sharedMaterials = {material};
    for (auto [boneAt, lit, dark] : {std::tuple{3.0f, 80, 20}, std::tuple{-3.0f, 20, 80}}) {
        bone->transform()->SetLocalPosition({boneAt, 0, 0});
        player.Step();
        ASSERT_TRUE(renderer->Render());
        auto shot = renderer->Screenshot();
        EXPECT_EQ(shot->GetPixel(lit, 50), (Color{1, 0, 1, 1})) << boneAt;
        EXPECT_EQ(shot->GetPixel(dark, 50), (Color{0, 0, 0, 1})) << boneAt;
    }
    SceneObject::DestroyImmediate(body);
}

// A white lit quad 10 units wide seen at 10 pixels a unit; a red point light 1 unit in front of (3, 0).
TEST_F(LitDraw, PointLightsAmbientAndLightmapsLightTheSurface) {
    auto* floor = SceneObject::Create("Floor");
    floor->transform()->SetLocalScale({10, 10, 1});
    floor->AddComponent<MeshFilter>()->sharedMesh = Mesh::Quad();
    auto* surface = floor->AddComponent<MeshRenderer>();
    surface->sharedMaterials = {std::make_shared<Material>("lit", render::ShaderLibrary::LitShader)};
    auto* lamp = SceneObject::Create("Lamp");
    lamp->transform()->SetPosition({3, 0, -1});
    auto* light = lamp->AddComponent<Light>();
    light->color = {1, 0, 0, 1};
    light->range = 2;
    const Color ambient = RenderSettings::ambientLight;
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};

    auto solid = [](std::vector<Color> columns) {
        auto t = std::make_shared<Texture>("map", static_cast<int>(columns.size()), 1);
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, 0, columns[x]);
        t->SetFilterMode(FilterMode::Point);
        return t;
    };
    struct Case {
        const char* what;
        bool lightOn;
        int lightmapIndex;
        std::shared_ptr<Texture> direction;
        Color nearLight, farFromIt; // at (3, 0) and (-3, 0)
    } cases[] = {
        // 1 unit from a light of range 2: (1 - 1/4)^2 = 0.5625 red over the ambient.
        {"light and ambient", true, -1, nullptr, {0.7625f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}},
        {"light off", false, -1, nullptr, {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}},
        // The right half of a red|blue map (scale 0.5, offset 0.5) replaces the ambient.
        {"lightmap", false, 1, nullptr, {0, 0, 1, 1}, {0, 0, 1, 1}},
        // A direction map pointing at the viewer keeps the baked light; one pointing away darkens it.
        {"toward", false, 1, solid({{0.5f, 0.5f, 0, 1}}), {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"away", false, 1, solid({{0.5f, 0.5f, 1, 1}}), {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"index past the list", false, 7, nullptr, {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}},
    };
    for (const Case& c : cases) {
        light->SetEnabled(c.lightOn);
        LightmapSettings::SetLightmaps(
            {{solid({{1, 1, 1, 1}}), nullptr}, {solid({{1, 0, 0, 1}, {0, 0, 1, 1}}), c.direction}});
        surface->lightmapIndex = c.lightmapIndex;
        surface->lightmapScaleOffset = {0.5f, 1, 0.5f, 0};
        player.Step();
        ASSERT_TRUE(renderer->Render());
        auto shot = renderer->Screenshot();
        for (auto [x, expected] : {std::pair{80, c.nearLight}, std::pair{20, c.farFromIt}}) {
            const Color got = shot->GetPixel(x, 50);
            EXPECT_NEAR(got.r, expected.r, 2.5 / 255) << c.what << " at " << x;
            EXPECT_NEAR(got.g, expected.g, 2.5 / 255) << c.what << " at " << x;
            EXPECT_NEAR(got.b, expected.b, 2.5 / 255) << c.what << " at " << x;
        }
    }
    RenderSettings::ambientLight = ambient;
    LightmapSettings::SetLightmaps({});
    SceneObject::DestroyImmediate(lamp);
    SceneObject::DestroyImmediate(floor);
}

} // namespace
