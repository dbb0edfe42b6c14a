// Drawn headless: the debug view's gizmo lines over a camera, the outlines redrawn each frame while the
// view is on, and a skinned character's pose and its afterimage through the world pass.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/graphics/Gizmos.h"
#include "engine/resources/Mesh.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/renderer/ScreenRenderer.h"
#include "render/EffectShaders.h"
#include "render/GhostShadow.h"
#include "render/SceneHelpers.h"

namespace {

using namespace engine;

const Color Black{0, 0, 0, 1};

// A 100x100 screen over an orthographic camera at z = -10: 10 pixels a unit, the origin at the centre.
struct Headless {
    Player player;
    std::unique_ptr<render::ScreenRenderer> renderer;
    SceneObject* eye = nullptr;
    Headless() {
        Screen::SetResolution(100, 100);
        renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
        eye = SceneObject::Create("Camera");
        eye->transform()->SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->backgroundColor = Black;
    }
    ~Headless() {
        Gizmos::debugView = false;
        Gizmos::Clear();
        SceneObject::DestroyImmediate(eye);
        renderer.reset();
    }
    // The pixel at world (x, y) of the plane z = 0 after drawing the frame.
    Color At(float x, float y) {
        renderer->Render();
        return renderer->Screenshot()->GetPixel(static_cast<int>(50 + x * 10), static_cast<int>(49 - y * 10));
    }
};

TEST(DebugView, GizmoLinesDrawOverTheCameraWhileTheViewIsOn) {
    struct Case {
        const char* what;
        bool view;
        float z; // of the line, the camera at -10
        bool drawn;
    } cases[] = {
        {"view on, line in front", true, 0, true},
        {"view off", false, 0, false},
        {"view on, line behind the camera", true, -20, false},
    };
    Headless h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gizmos::debugView = c.view;
        Gizmos::Clear();
        Gizmos::color = {1, 0, 0, 1};
        Gizmos::DrawLine({-3, 1, c.z}, {3, 1, c.z});
        EXPECT_EQ(h.At(0, 1), c.drawn ? (Color{1, 0, 0, 1}) : Black);
        EXPECT_EQ(h.At(0, 2), Black); // three pixels wide, not more
        EXPECT_EQ(h.At(-4, 1), Black); // stops at its ends
    }
    // With nothing else on screen, the frame after the last line is drawn again without it.
    Gizmos::debugView = true;
    Gizmos::Clear();
    Gizmos::DrawLine({-3, 1, 0}, {3, 1, 0});
    ASSERT_EQ(h.At(0, 1), (Color{1, 0, 0, 1}));
    h.player.Step();
    EXPECT_EQ(h.At(0, 1), Black);
}

TEST(DebugView, OutlinesAreDrawnAgainEachFrameWhileTheViewIsOn) {
    Player player;
    auto* block = SceneObject::Create("Block")->AddComponent<halvor::PhysicsObject>();
    block->RectWidth = 2;
    block->RectHeight = 6;
    Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});
    player.Step();
    EXPECT_EQ(Gizmos::lines().size(), 0u); // the view is off: the list starts empty, nothing outlines
    Gizmos::debugView = true;
    player.StepFrames(3);
    ASSERT_EQ(Gizmos::lines().size(), 4u); // this frame's outline only
    EXPECT_EQ(Gizmos::lines()[0].color, (Color{0, 0, 1, 1}));
    Gizmos::debugView = false;
    player.Step();
    EXPECT_EQ(Gizmos::lines().size(), 0u);
    SceneObject::DestroyImmediate(block->sceneObject());
}

TEST(SkinnedMeshDraw, TheBonesPoseIsDrawnAndItsGhostStaysWhereItWasLeft) {
    halvor::EffectShaders::Register();
    Headless h;
    // A 2x2 square on the skeleton root "Model/Bip001", in red.
    auto* hero = SceneObject::Create("Hero");
    auto* model = SceneObject::Create("Model", hero->transform());
    auto* bip = SceneObject::Create("Bip001", model->transform());
    bip->transform()->SetPosition({-2, 0, 0});
    auto* skin = SceneObject::Create("Body", model->transform())->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = Mesh::Quad();
    skin->sharedMesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    skin->bones = {bip->transform()};
    skin->boneOfVertex = {0, 0, 0, 0};
    auto red = std::make_shared<Material>("Skin", "UI/Default");
    red->SetColor("_Color", {1, 0, 0, 1});
    skin->sharedMaterials = {red};
    h.player.Step();
    EXPECT_EQ(h.At(-2, 0), (Color{1, 0, 0, 1}));

    auto* ghosts = hero->AddComponent<halvor::GhostShadow>();
    ghosts->InitGhost(nullptr, nullptr);
    ghosts->ShowGhostItem(5, 5, false, nullptr); // blue, at full strength for five seconds
    bip->transform()->SetPosition({2, 0, 0});
    h.player.Step();
    EXPECT_EQ(h.At(2, 0), (Color{1, 0, 0, 1})); // the body follows its bone
    const Color ghost = h.At(-2, 0);              // the ghost keeps the old pose, tinted towards blue
    EXPECT_GT(ghost.b, ghost.r);
    EXPECT_GT(ghost.b, 0.3f);
    EXPECT_EQ(h.At(0, 0), Black);

    skin->SetEnabled(false);
    h.player.Step();
    EXPECT_EQ(h.At(2, 0), Black); // a disabled skinned mesh draws nothing
    SceneObject::DestroyImmediate(hero);
}

} // namespace
