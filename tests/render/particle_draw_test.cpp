// Particles drawn headless as camera-facing quads through the world pass.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleSystemRenderer.h"
#include "engine/Player.h"
#include "engine/SceneObject.h"
#include "engine/render/ScreenRenderer.h"

namespace {

using namespace engine;

// Follows a particle system from emission to an empty picture by reading pixels. The emitter and
// its material are set up before Play, the player is stepped so that particles appear, and a
// render turns them into quads in the start colour. Clearing the system and rendering again must
// bring back the background at the same pixel.
TEST(ParticleDraw, QuadsLandWhereTheParticlesAreInTheirColour) {
    Player player;
    Screen::SetResolution(100, 100);
    auto renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
    auto* eye = SceneObject::Create("Camera");
    eye->transform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1}; // 10 pixels a unit
    auto* fx = SceneObject::Create("Sparks");
    fx->transform()->SetPosition({2, 1, 0});
    auto* p = fx->AddComponent<ParticleSystem>();
    p->startColor = {0, 1, 0, 1};
    p->startSize = 2;
    p->rateOverTime = 10;
    fx->AddComponent<ParticleSystemRenderer>();
    auto material = std::make_shared<Material>("spark", "UI/Default");
    // Adding the ParticleSystemRenderer is what makes this MeshRenderer lookup succeed.
    fx->GetComponent<MeshRenderer>()->sharedMaterials = {material};
    p->Play();
    player.StepFrames(12); // 0.2 s: two particles, both at the emitter
    ASSERT_EQ(p->particleCount(), 2u);
    ASSERT_TRUE(renderer->Render());
    auto shot = renderer->Screenshot();
    // The emitter at (2, 1) maps to column 50 + 20 and row 50 - 10. Size 2 spans columns 60 to 80
    // and rows 30 to 50.
    EXPECT_EQ(shot->GetPixel(70, 40), (Color{0, 1, 0, 1})); // the quad's centre (rows from the top)
    EXPECT_EQ(shot->GetPixel(62, 32), (Color{0, 1, 0, 1})); // inside its 20-pixel square
    EXPECT_EQ(shot->GetPixel(30, 40), (Color{0, 0, 0, 1}));
    EXPECT_EQ(shot->GetPixel(70, 65), (Color{0, 0, 0, 1}));
    // Clear removes the living particles, while Stop keeps the following step from emitting new
    // ones.
    p->Stop();
    p->Clear();
    player.Step();
    renderer->Render();
    EXPECT_EQ(renderer->Screenshot()->GetPixel(70, 40), (Color{0, 0, 0, 1})); // cleared: nothing drawn
    SceneObject::DestroyImmediate(fx);
    SceneObject::DestroyImmediate(eye);
    renderer.reset();
}

} // namespace
