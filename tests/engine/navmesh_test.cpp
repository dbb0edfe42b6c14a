// Path finding on a baked flat navigation mesh: walks around obstacles, refusals, placements, on the
// manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

constexpr float Radius = 0.25f;

// A 20 x 10 field with a wall across its middle that leaves a 2-unit gap at the top (z 3..5), and a
// closed pen in the lower right corner.
NavMeshBuildSettings Field() {
    NavMeshBuildSettings s;
    s.walkable = {0, 0, 20, 10};
    s.obstacles = {{0, -1, 1, 8}, // wall x -0.5..0.5, z -5..3
                   {8, -4, 4, 0.4f},
                   {8, -2, 4, 0.4f},
                   {6, -3, 0.4f, 2.4f},
                   {10, -3, 0.4f, 2.4f}}; // pen
    s.agentRadius = Radius;
    return s;
}

// Steps frames until the agent has no path left (at most ten seconds), checking every position it
// passes; the length walked.
template <typename Check> float WalkToTheEnd(Player& player, NavMeshAgent& agent, Check check) {
    float walked = 0;
    Vector3 last = agent.transform()->position();
    for (int frame = 0; frame < 600 && agent.hasPath(); ++frame) {
        player.Step(1.0 / 60.0);
        const Vector3 at = agent.transform()->position();
        walked += Vector3::Distance(last, at);
        last = at;
        check(at);
    }
    return walked;
}

class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = NavMeshData::Build(Field());
        ASSERT_TRUE(data);
        id = NavMesh::AddNavMeshData(data);
        ASSERT_NE(id, 0u);
    }
    void TearDown() override { NavMesh::RemoveNavMeshData(id); }
    Player player;
    std::shared_ptr<NavMeshData> data;
    NavMesh::InstanceId id = 0;
};

TEST_F(NavMeshTest, AgentWalksAroundTheWallOnANearShortestPath) {
    auto* hero = SceneObject::Create("Hero");
    hero->transform()->SetPosition({-5, 0, 0});
    auto* agent = hero->AddComponent<NavMeshAgent>();
    agent->speed = 4;
    const Vector3 goal{5, 0, 0};
    ASSERT_TRUE(agent->SetDestination(goal));
    // The shortest walk for an agent of this radius passes the wall's two top corners, inflated.
    const Vector3 c1{-0.5f - Radius, 0, 3 + Radius}, c2{0.5f + Radius, 0, 3 + Radius};
    const float shortest = Vector3::Distance({-5, 0, 0}, c1) + Vector3::Distance(c1, c2) + Vector3::Distance(c2, goal);
    EXPECT_LE(agent->remainingDistance(), shortest * 1.05f);

    const float walked = WalkToTheEnd(player, *agent, [](Vector3 at) {
        EXPECT_FALSE(std::abs(at.x) < 0.5f && at.z < 3) << "inside the wall at " << at.x << "," << at.z;
    });
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Vector3::Distance(hero->transform()->position(), goal), 0.05f);
    EXPECT_GE(walked, shortest * 0.999f);
    EXPECT_LE(walked, shortest * 1.05f);
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0);
}

TEST_F(NavMeshTest, UnreachableDestinationsLeaveTheAgentStanding) {
    struct Case {
        const char* what;
        Vector3 target;
    };
    const Case cases[] = {
        {"inside the wall", {0, 0, -2}},
        {"inside the closed pen", {8, 0, -3}},
        {"outside the field", {30, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* hero = SceneObject::Create("Hero");
        hero->transform()->SetPosition({-5, 0, 0});
        auto* agent = hero->AddComponent<NavMeshAgent>();
        EXPECT_FALSE(agent->SetDestination(c.target)) << c.what;
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid) << c.what;
        player.StepFrames(30);
        EXPECT_EQ(hero->transform()->position(), (Vector3{-5, 0, 0})) << c.what;
        SceneObject::DestroyImmediate(hero);
    }
}

TEST_F(NavMeshTest, NewDestinationReplansAndAStandingAgentStays) {
    auto* hero = SceneObject::Create("Hero");
    hero->transform()->SetPosition({-5, 0, 0});
    auto* agent = hero->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    player.StepFrames(10);
    // An unreachable order stops the walk where the agent is.
    const Vector3 stopped = hero->transform()->position();
    EXPECT_FALSE(agent->SetDestination({0, 0, -2}));
    player.StepFrames(10);
    EXPECT_EQ(hero->transform()->position(), stopped);
    // A straight walk in open ground is one corner.
    ASSERT_TRUE(agent->SetDestination({-5, 0, -3}));
    EXPECT_EQ(agent->path().size(), 1u);
}

TEST_F(NavMeshTest, PlacementsMoveTheDataAndRemovingForgetsIt) {
    std::vector<Vector3> corners;
    EXPECT_EQ(NavMesh::CalculatePath({95, 0, 0}, {105, 0, 0}, corners), NavMeshPathStatus::PathInvalid);
    // Placed again 100 units east and turned half a circle: the wall's gap is now at the bottom.
    const auto moved = NavMesh::AddNavMeshData(data, {100, 0, 0}, Quaternion::Euler(0, 180, 0));
    ASSERT_EQ(NavMesh::CalculatePath({95, 0, 0}, {105, 0, 0}, corners), NavMeshPathStatus::PathComplete);
    EXPECT_LT(corners[1].z, -3);
    EXPECT_EQ(NavMesh::InstanceCount(), 2u);
    NavMesh::RemoveNavMeshData(moved);
    EXPECT_EQ(NavMesh::CalculatePath({95, 0, 0}, {105, 0, 0}, corners), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(corners.empty());
    EXPECT_EQ(NavMesh::InstanceCount(), 1u);
}

// Room A (x -5..5, z -5..5) and a corridor B placed to its east (x 5..15, z 1..5): an L the agent walks
// round its inner corner, however B is made and placed.
class JoinedRoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavMeshBuildSettings a;
        a.walkable = {0, 0, 10, 10};
        a.agentRadius = Radius;
        room = NavMesh::AddNavMeshData(NavMeshData::Build(a));
        ASSERT_NE(room, 0u);
    }
    void TearDown() override {
        NavMesh::RemoveNavMeshData(room);
        NavMesh::RemoveNavMeshData(corridor);
        EXPECT_EQ(NavMesh::InstanceCount(), 0u);
    }
    NavMesh::InstanceId AddCorridor(NavRect walkable, Vector3 position, Quaternion rotation = {},
                                    float radius = Radius) {
        NavMeshBuildSettings b;
        b.walkable = walkable;
        b.agentRadius = radius;
        return corridor = NavMesh::AddNavMeshData(NavMeshData::Build(b), position, rotation);
    }
    static bool OnTheGround(Vector3 at) {
        const float e = 1e-3f;
        return (std::abs(at.x) <= 5 + e && std::abs(at.z) <= 5 + e) ||
               (at.x >= 5 - e && at.x <= 15 + e && at.z >= 1 - e && at.z <= 5 + e);
    }
    Player player;
    NavMesh::InstanceId room = 0, corridor = 0;
    const Vector3 start{0, 0, -3}, goal{12, 0, 3};
};

TEST_F(JoinedRoomsTest, AgentWalksFromOneAreaIntoTheNextOnANearShortestPath) {
    struct Case {
        const char* what;
        NavRect walkable;
        Vector3 position;
        Quaternion rotation;
    };
    const Case cases[] = {
        {"edges touching", {0, 0, 10, 4}, {10, 0, 3}, {}},
        {"overlapping by three units", {1.5f, 0, 13, 4}, {8.5f, 0, 3}, {}},
        {"made upright and turned a quarter", {0, 0, 4, 10}, {10, 0, 3}, Quaternion::Euler(0, 90, 0)},
        {"far from the origin of its own data", {-40, 20, 10, 4}, {50, 0, -17}, {}},
    };
    // The shortest walk passes the inner corner (5, 1), kept the agent's radius away.
    const Vector3 corner{5 - Radius, 0, 1 + Radius};
    const float shortest = Vector3::Distance(start, corner) + Vector3::Distance(corner, goal);
    for (const Case& c : cases) {
        ASSERT_NE(AddCorridor(c.walkable, c.position, c.rotation), 0u) << c.what;
        auto* hero = SceneObject::Create("Hero");
        hero->transform()->SetPosition(start);
        auto* agent = hero->AddComponent<NavMeshAgent>();
        agent->speed = 4;
        ASSERT_TRUE(agent->SetDestination(goal)) << c.what;
        EXPECT_LE(agent->remainingDistance(), shortest * 1.05f) << c.what;
        const float walked = WalkToTheEnd(player, *agent, [&](Vector3 at) {
            EXPECT_TRUE(OnTheGround(at)) << c.what << ": off the ground at " << at.x << "," << at.z;
        });
        EXPECT_LT(Vector3::Distance(hero->transform()->position(), goal), 0.05f) << c.what;
        EXPECT_LE(walked, shortest * 1.05f) << c.what;
        SceneObject::DestroyImmediate(hero);
        NavMesh::RemoveNavMeshData(corridor);
    }
}

TEST_F(JoinedRoomsTest, RemovingAnAreaTakesItsGroundAwayAndLeavesTheOther) {
    AddCorridor({0, 0, 10, 4}, {10, 0, 3});
    std::vector<Vector3> corners;
    ASSERT_EQ(NavMesh::CalculatePath(start, goal, corners), NavMeshPathStatus::PathComplete);
    NavMesh::RemoveNavMeshData(corridor);

    auto* hero = SceneObject::Create("Hero");
    hero->transform()->SetPosition(start);
    auto* agent = hero->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->SetDestination(goal));
    player.StepFrames(30);
    EXPECT_EQ(hero->transform()->position(), start);
    // The room is whole without it, its edge at x 5 now kept at the agent's radius.
    ASSERT_TRUE(agent->SetDestination({4, 0, 4}));
    EXPECT_EQ(agent->path().size(), 1u);
    EXPECT_EQ(NavMesh::CalculatePath(start, {5.2f, 0, 3}, corners), NavMeshPathStatus::PathInvalid);

    // Placed again, and the room taken away instead: the corridor alone still carries a walk.
    AddCorridor({0, 0, 10, 4}, {10, 0, 3});
    NavMesh::RemoveNavMeshData(room);
    room = 0;
    EXPECT_EQ(NavMesh::CalculatePath(start, goal, corners), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(NavMesh::CalculatePath({6, 0, 3}, goal, corners), NavMeshPathStatus::PathComplete);
    SceneObject::DestroyImmediate(hero);
}

TEST_F(JoinedRoomsTest, AreasOfDifferentRadiiBakeTogetherOnTheWidest) {
    // How close the walk's turns come to the inner corner (5, 1) shows the radius the ground was baked
    // with (give or take a cell of 0.1).
    auto closest = [&] {
        std::vector<Vector3> corners;
        EXPECT_EQ(NavMesh::CalculatePath(start, goal, corners), NavMeshPathStatus::PathComplete);
        float d = 1e9f;
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) d = std::min(d, Vector3::Distance(corners[i], {5, 0, 1}));
        return d;
    };
    AddCorridor({0, 0, 10, 4}, {10, 0, 3}, {}, 0.5f);
    EXPECT_GE(closest(), 0.5f - 0.05f);
    EXPECT_LE(closest(), 0.5f + 0.2f);
    // Placed again with the room's radius, the mesh is baked anew on the narrower one.
    NavMesh::RemoveNavMeshData(corridor);
    AddCorridor({0, 0, 10, 4}, {10, 0, 3});
    EXPECT_GE(closest(), Radius - 0.05f);
    EXPECT_LE(closest(), Radius + 0.2f);
}

TEST(NavMeshBuild, EmptyOrFullyBlockedAreasBakeNothing) {
    NavMeshBuildSettings empty;
    EXPECT_FALSE(NavMeshData::Build(empty));
    NavMeshBuildSettings blocked;
    blocked.walkable = {0, 0, 4, 4};
    blocked.obstacles = {{0, 0, 5, 5}};
    EXPECT_FALSE(NavMeshData::Build(blocked));
    EXPECT_EQ(NavMesh::AddNavMeshData(nullptr), 0u);
}

} // namespace
