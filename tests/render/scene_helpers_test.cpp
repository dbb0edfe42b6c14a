// Map area markers, their outlines and the instantiation helper.
#include <gtest/gtest.h>

#include "engine/graphics/Gizmos.h"
#include "engine/scene/Player.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "engine/resources/Texture.h"
#include "render/SceneHelpers.h"

namespace {

using namespace engine;
using namespace halvor;

TEST(SceneHelpers, RectangleCornersFollowTheObject) {
    Player player;
    struct Case {
        float x, z, w, h, xmin, ymin;
    };
    // The corner is the position less half the size, with z serving as the second axis: x 10 and
    // width 2 give 9, z 4 and height 6 give 1. The object's y is 7 throughout, so a mix-up of y
    // and z would fail.
    for (const Case& c : {Case{10, 4, 2, 6, 9, 1}, Case{0, 0, 0, 0, 0, 0}, Case{-3, 5, 4, 1, -5, 4.5f}}) {
        auto* o = SceneObject::Create("Block");
        o->transform()->SetPosition({c.x, 7, c.z});
        auto* block = o->AddComponent<PhysicsObject>();
        block->RectWidth = c.w;
        block->RectHeight = c.h;
        EXPECT_EQ(block->Xmin(), c.xmin);
        EXPECT_EQ(block->Ymin(), c.ymin);
        auto* area = o->AddComponent<PhysicsScene>();
        area->RectWidth = c.w;
        area->RectHeight = c.h;
        EXPECT_EQ(area->Xmin(), c.xmin);
        EXPECT_EQ(area->Ymin(), c.ymin);
    }
}

TEST(SceneHelpers, OutlinesDrawTheirEdgesInTheirColours) {
    Player player;
    // The recorded lines are shared by all gizmo drawing, so each part clears them before it reads
    // index 0.
    Gizmos::Clear();
    // Centre x 1 and z 2, width 4, depth 2, at height 3. The corners therefore run from (-1, 1) to
    // (3, 3) on the ground plane, and the third edge starts at the corner opposite the first.
    GizmosUtils::DrawRect(1, 2, 4, 2, 3);
    ASSERT_EQ(Gizmos::lines().size(), 4u);
    EXPECT_EQ(Gizmos::lines()[0].from, (Vector3{-1, 3, 1}));
    EXPECT_EQ(Gizmos::lines()[0].to, (Vector3{3, 3, 1}));
    EXPECT_EQ(Gizmos::lines()[2].from, (Vector3{3, 3, 3}));

    auto* o = SceneObject::Create("Marker");
    o->transform()->SetPosition({10, 2, 4});
    Gizmos::Clear();
    auto* block = o->AddComponent<PhysicsObject>();
    block->RectWidth = 2, block->RectHeight = 6;
    block->DrawGizmos();
    EXPECT_EQ(Gizmos::lines()[0].color, (Color{0, 0, 1, 1}));
    // Drawn at height 0 although the object stands at y 2; the rectangle marker below uses the
    // object's own height instead.
    EXPECT_EQ(Gizmos::lines()[0].from, (Vector3{9, 0, 1}));
    Gizmos::Clear();
    // Only the colour is compared for the area, so its size is not set.
    o->AddComponent<PhysicsScene>()->DrawGizmos();
    EXPECT_EQ(Gizmos::lines()[0].color, (Color{1, 0, 0, 1}));

    Gizmos::Clear();
    auto* rect = o->AddComponent<RectGizoms>();
    EXPECT_EQ(rect->DrawColor, (Color{0, 0, 0, 1}));
    rect->Width = 3, rect->Height = 5;
    rect->DrawGizmos();
    // Drawing also writes the width and height into the object's scale, a side effect that later
    // users of this object see.
    EXPECT_EQ(o->transform()->localScale(), (Vector3{3, 5, 0}));
    // Half of 3 and half of 5 taken from x 10 and z 4.
    EXPECT_EQ(Gizmos::lines()[0].from, (Vector3{8.5f, 2, 1.5f}));

    Gizmos::Clear();
    auto* sphere = o->AddComponent<SphereGizmos>();
    EXPECT_EQ(sphere->Radius, 1);
    sphere->Radius = 2;
    sphere->DrawGizmos();
    // Three full circles; the start of each segment must lie one radius from the object's centre.
    EXPECT_EQ(Gizmos::lines().size(), 3u * Gizmos::CircleSegments);
    for (const GizmoLine& l : Gizmos::lines()) EXPECT_NEAR(Vector3::Distance(l.from, {10, 2, 4}), 2, 1e-4);
    Gizmos::Clear();
}

TEST(SceneHelpers, CreatesObjectsFromTemplatesOnly) {
    Player player;
    auto* parent = SceneObject::Create("Parent");
    TemplateNode node;
    node.name = "Tree";
    AssetPtr prefab = std::make_shared<Prefab>("Tree", node);
    SceneObject* tree = GameObjCreater::CreateGameObjWithParent(prefab, parent->transform());
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->transform()->parent(), parent->transform());
    // A valid asset, but not a template: it must give null just as a null asset does, and not
    // throw.
    AssetPtr picture = std::make_shared<Texture>("Bark", 1, 1);
    EXPECT_EQ(GameObjCreater::CreateGameObjWithParent(picture, parent->transform()), nullptr);
    EXPECT_EQ(GameObjCreater::CreateGameObjWithParent(nullptr, parent->transform()), nullptr);
}

} // namespace
