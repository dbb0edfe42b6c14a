// Grass as one instanced draw: holders recorded in hierarchy order and removed, drawn once per frame
// in one call, and hidden while the main camera is parked off the scene.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/resources/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/renderer/ScreenRenderer.h"
#include "render/GrassMeshDraw.h"

namespace {

using namespace engine;
using halvor::GrassMeshDraw;

// Sets up a 100 x 100 headless screen, a camera with a black background and a field whose children
// are the blades, so a green pixel can come only from grass.
class GrassTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(100, 100);
        renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
        eye = SceneObject::Create("Camera");
        eye->transform()->SetLocalPosition({0, 0, -10});
        eye->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        field = SceneObject::Create("Field");
        green = std::make_shared<Material>("Grass", "UI/Default");
        green->SetColor("_Color", {0, 1, 0, 1});
    }
    void TearDown() override {
        SceneObject::DestroyImmediate(field);
        SceneObject::DestroyImmediate(eye);
        renderer.reset();
    }
    // Blades share one mesh, and those with a renderer share one material. A blade without a
    // renderer still counts as a holder, since the draw can take the material from another.
    SceneObject* Blade(Vector3 at, bool withMaterial, bool active = true) {
        SceneObject* o = SceneObject::Create("Blade", field->transform());
        o->transform()->SetLocalPosition(at);
        o->AddComponent<MeshFilter>()->sharedMesh = quad;
        if (withMaterial) o->AddComponent<MeshRenderer>()->sharedMaterials = {green};
        o->SetActive(active);
        return o;
    }
    // Takes y from the bottom, while GetPixel counts from the top: y = 80 reads row 19.
    Color At(int x, int y) {
        auto shot = renderer->Screenshot();
        return shot->GetPixel(x, shot->height() - 1 - y);
    }

    Player player{ClockKind::Manual};
    std::unique_ptr<render::ScreenRenderer> renderer;
    SceneObject* eye = nullptr;
    SceneObject* field = nullptr;
    std::shared_ptr<Mesh> quad = Mesh::Quad();
    std::shared_ptr<Material> green;
};

TEST_F(GrassTest, BladesBecomeOneInstancedDrawAndHideWhileCovered) {
    Blade({-3, 0, 0}, false);
    Blade({0, 3, 0}, true);
    Blade({3, 0, 0}, false);
    Blade({0, -3, 0}, true, false); // inactive: left out
    // Must come after the blades, because the holders are recorded when the component is added,
    // before a frame has run.
    auto* grass = field->AddComponent<GrassMeshDraw>();
    ASSERT_EQ(grass->matrices.size(), 3u);
    // Element 13 is the y translation, 3 for the second blade.
    EXPECT_FLOAT_EQ(grass->matrices[1].m[13], 3); // hierarchy order
    EXPECT_EQ(grass->mesh, quad);
    EXPECT_EQ(grass->rander->sharedMaterial(), green);
    player.Step();
    // The one child left is the inactive blade, which was not recorded.
    EXPECT_EQ(field->transform()->childCount(), 1u); // the recorded holders are gone
    ASSERT_TRUE(renderer->Render());
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
    // Three units cover 30 pixels, so the blade at x = -3 is seen at 50 - 30 = 20. The last point
    // is where the inactive blade would be, and stays black.
    struct Case {
        int x, y;
        Color c;
    } cases[] = {{20, 50, {0, 1, 0, 1}}, {50, 80, {0, 1, 0, 1}}, {80, 50, {0, 1, 0, 1}}, {50, 20, {0, 0, 0, 1}}};
    for (const Case& c : cases) EXPECT_EQ(At(c.x, c.y), c.c) << c.x << "," << c.y;

    eye->transform()->SetLocalPosition({10000, 0, -10});
    player.Step();
    renderer->Render();
    eye->transform()->SetLocalPosition({0, 0, -10});
    EXPECT_EQ(renderer->drawCallsLastFrame(), 0);
    // The component notices the camera's return during a step, so one has to run before the next
    // render.
    player.Step();
    ASSERT_TRUE(renderer->Render());
    EXPECT_EQ(At(20, 50), (Color{0, 1, 0, 1}));
}

} // namespace
