// The navigation data binder and the click-to-move hero: placing and removing data with its object,
// walking to the clicked ground and steering by the axes, on the manual clock.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "render/ClickToMove1.h"
#include "render/NavMeshDataBind.h"

namespace {

using namespace engine;
using halvor::ClickToMove1;
using halvor::NavMeshDataBind;

// Read as centre and size, the ground spans x -10..10 and z -5..5, and the wall x -0.5..0.5 and z
// -5..3. The only way past it is the gap at z 3..5, so a straight walk from x -5 to x 5 is
// blocked.
std::shared_ptr<NavMeshData> Field() {
    NavMeshBuildSettings s;
    s.walkable = {0, 0, 20, 10};
    s.obstacles = {{0, -1, 1, 8}};
    return NavMeshData::Build(s);
}

class NavigationTest : public ::testing::Test {
protected:
    // The step between map and hero gives the binder a frame to place its data, so the ground
    // exists before the hero's component is added.
    void SetUp() override {
        Input::ResetInputAxes();
        Screen::SetResolution(200, 100);
        map = SceneObject::Create("Map");
        bind = map->AddComponent<NavMeshDataBind>();
        bind->m_NavMeshData = Field();
        player.Step();
        hero = SceneObject::Create("Hero");
        hero->transform()->SetPosition({-5, 0, 0});
        move = hero->AddComponent<ClickToMove1>();
    }
    // Axes and buttons are global state; left set, they would steer the hero of the next test.
    void TearDown() override { Input::ResetInputAxes(); }
    Player player;
    SceneObject* map = nullptr;
    NavMeshDataBind* bind = nullptr;
    SceneObject* hero = nullptr;
    ClickToMove1* move = nullptr;
};

TEST_F(NavigationTest, DataIsPlacedAtItsObjectAndGoesWithIt) {
    EXPECT_TRUE(bind->placed());
    EXPECT_EQ(NavMesh::InstanceCount(), 1u);
    SceneObject::Destroy(map);
    // Destroy alone is not relied on to remove the object at once; the data is checked after a
    // full step.
    player.Step();
    EXPECT_EQ(NavMesh::InstanceCount(), 0u);
    std::vector<Vector3> corners;
    EXPECT_EQ(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, corners), NavMeshPathStatus::PathInvalid);
}

TEST_F(NavigationTest, HeroWalksToTheClickedGroundAroundTheWall) {
    EXPECT_EQ(move->speed, 2);
    EXPECT_EQ(move->angularSpeed, 1);
    auto* eye = SceneObject::Create("Camera");
    eye->transform()->SetPosition({0, 20, 0});
    eye->transform()->SetRotation(Quaternion::Euler(90, 0, 0)); // looking straight down
    auto* camera = eye->AddComponent<Camera>();
    // Half the height of the view: 12 units high and, on a 200 by 100 screen, 24 wide, so the
    // target at x 5, z -2 is well inside.
    camera->orthographicSize = 6;
    const Vector3 target{5, 0, -2};
    const Vector3 screen = camera->WorldToScreenPoint(target);
    // Goes the opposite way from WorldToScreenPoint, so the round trip must end at the target
    // again.
    auto ground = ClickToMove1::PointerOnGround(*camera, screen);
    ASSERT_TRUE(ground);
    EXPECT_NEAR(ground->x, 5, 1e-3);
    EXPECT_NEAR(ground->z, -2, 1e-3);

    Input::SetMousePosition({screen.x, screen.y});
    // The button is down for a single step, which has to take the click; the frames after it see
    // it released.
    Input::SetMouseButton(0, true);
    player.Step();
    Input::SetMouseButton(0, false);
    EXPECT_TRUE(move->agent()->hasPath());
    // At 60 frames a second this is twelve seconds, enough for 24 units at speed 2. The way
    // through the gap is roughly 13.
    player.StepFrames(60 * 12);
    EXPECT_LT(Vector3::Distance(hero->transform()->position(), target), 0.05f);
}

TEST_F(NavigationTest, AxesSteerTheHeroAtItsSpeed) {
    struct Case {
        float h, v;
        Vector3 moved;
    };
    // Equal axes of 0.3 still move the hero 0.5 in total, about 0.354 on each axis: the input
    // gives the direction, not the speed.
    const float d = 0.5f / std::sqrt(2.0f);
    const Case cases[] = {{1, 0, {0.5f, 0, 0}}, {0, -1, {0, 0, -0.5f}}, {0.3f, 0.3f, {d, 0, d}}, {0, 0, {0, 0, 0}}};
    for (const Case& c : cases) {
        hero->transform()->SetPosition({-5, 0, 0});
        // Drops any path left over, so each case starts from the same place with nothing but the
        // axes moving the hero.
        move->agent()->ResetPath();
        Input::SetAxis("Horizontal", c.h);
        Input::SetAxis("Vertical", c.v);
        player.StepFrames(15, 1.0 / 60.0); // a quarter second at 2 units per second
        const Vector3 moved = hero->transform()->position() - Vector3{-5, 0, 0};
        EXPECT_NEAR(moved.x, c.moved.x, 0.02f) << c.h << "," << c.v;
        EXPECT_NEAR(moved.z, c.moved.z, 0.02f) << c.h << "," << c.v;
    }
}

} // namespace
