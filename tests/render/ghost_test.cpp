// Afterimage trails: set-up of the ghost slots, the slot rotation, the fade formula, the automatic
// trail's distance and interval rules, the end of a slot and the weapon copies, on the manual clock.
#include <gtest/gtest.h>

#include "engine/resources/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/scene/Time.h"
#include "render/GhostShadow.h"

namespace {

using namespace engine;
using halvor::GhostItem;
using halvor::GhostShadow;

std::shared_ptr<Mesh> Triangle(const char* name, std::vector<Vector3> corners) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->vertices = std::move(corners);
    m->subMeshes = {{0, 1, 2}};
    return m;
}

// A hero with a skeleton root "Model/Bip001", two skinned meshes and a sword.
struct Hero {
    SceneObject* root = SceneObject::Create("Hero");
    SceneObject* model = SceneObject::Create("Model", root->transform());
    SceneObject* bip = SceneObject::Create("Bip001", model->transform());
    SkinnedMeshRenderer* body = Skinned("Body");
    SkinnedMeshRenderer* cape = Skinned("Cape");
    SceneObject* sword = SceneObject::Create("Sword");
    GhostShadow* ghosts = nullptr;
    Hero() {
        root->SetLayer(8);
        sword->AddComponent<MeshFilter>()->sharedMesh = Triangle("blade", {{0, 0, 0}, {0, 1, 0}, {0.1f, 0, 0}});
        sword->AddComponent<MeshRenderer>()->material = std::make_shared<Material>("Steel", "Lit");
        ghosts = root->AddComponent<GhostShadow>();
    }
    SkinnedMeshRenderer* Skinned(const char* name) {
        auto* r = SceneObject::Create(name, model->transform())->AddComponent<SkinnedMeshRenderer>();
        r->sharedMesh = Triangle(name, {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}});
        r->bones = {bip->transform()};
        r->boneOfVertex = {0, 0, -1};
        auto m = std::make_shared<Material>(std::string(name) + "Skin", "Lit");
        m->SetFloat("_Gloss", 0.5f);
        r->sharedMaterials = {m};
        return r;
    }
    int ActiveSlots() const {
        int n = 0;
        for (auto& slot : ghosts->ghostObjs) n += slot[0]->activeSelf();
        return n;
    }
};

TEST(GhostShadow, DefaultsAndSetUp) {
    Player player;
    Hero hero;
    GhostShadow& g = *hero.ghosts;
    EXPECT_EQ(g.duration, 2);
    EXPECT_EQ(g.delay, 0.2f);
    EXPECT_EQ(g.interval, 0.05f);
    EXPECT_EQ(g.intervalDis, 0.2f);
    EXPECT_EQ(g.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(g.pow, 1.3f);
    EXPECT_EQ(GhostShadow::ghostCount, 10);
    EXPECT_FALSE(g.enable);
    EXPECT_EQ(GhostItem{}.startA, 1);

    g.ShowGhostItem(1, 0, false, nullptr); // before the slots exist: nothing happens
    EXPECT_EQ(g.curGhostIdx, 0);

    g.InitGhost(hero.sword->transform(), nullptr);
    EXPECT_EQ(g.moveTrans, hero.bip->transform());
    ASSERT_EQ(g.ghostObjs.size(), 10u);
    for (auto& slot : g.ghostObjs) {
        ASSERT_EQ(slot.size(), 2u);
        for (SceneObject* ghost : slot) {
            EXPECT_FALSE(ghost->activeSelf());
            EXPECT_EQ(ghost->layer(), 8);
            auto* renderer = ghost->GetComponent<MeshRenderer>();
            ASSERT_TRUE(renderer);
            auto* m = renderer->material.get();
            EXPECT_EQ(m->shader(), "Custom/Ghost");
            EXPECT_EQ(m->GetFloat("_Pow"), 1.3f);
            EXPECT_EQ(m->GetFloat("_Gloss"), 0.5f);
        }
    }
    EXPECT_TRUE(g.hasWeapon);
    EXPECT_FALSE(g.hasBrokenWeapon);
    EXPECT_EQ(g.weapobObjs[3]->transform()->parent(), g.ghostObjs[3][0]->transform());
}

TEST(GhostShadow, SlotsTurnOverAndTheFadeFollowsItsFormula) {
    Player player;
    Hero hero;
    GhostShadow& g = *hero.ghosts;
    g.InitGhost(nullptr, nullptr);
    g.ShowGhostItem(2, 0.2f, false, nullptr);
    EXPECT_EQ(g.curGhostIdx, 1); // the first ghost uses slot 1
    for (int i = 0; i < 10; ++i) g.ShowGhostItem(2, 0.2f, false, nullptr);
    EXPECT_EQ(g.curGhostIdx, 1); // the eleventh reuses it

    auto* item = g.ghostObjs[1][0]->GetComponent<GhostItem>();
    const double start = Time::time();
    struct Case {
        double at;
        float alpha;
    };
    // Full strength through the delay, then startA x ((deleteTime - now) / duration x 135 + 120) / 255.
    for (const Case& c :
         {Case{0.1, 1}, Case{1, (1.0f / 2 * 135 + 120) / 255}, Case{1.5, (0.5f / 2 * 135 + 120) / 255}}) {
        while (Time::time() < start + c.at - 1e-6) player.Step(0.05);
        EXPECT_NEAR(item->meshRenderer->material->GetColor("_GhostColor").a, c.alpha, 0.01f) << c.at;
    }
    EXPECT_NEAR(item->AlphaAt(item->deleteTime), 120.0f / 255, 1e-5);
    player.StepFrames(12, 0.05); // past deleteTime: the slot goes at once
    EXPECT_FALSE(g.ghostObjs[1][0]->activeSelf());
    EXPECT_FALSE(g.ghostObjs[1][1]->activeSelf());
    auto* ended = g.ghostObjs[1][0]->GetComponent<GhostItem>();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->isEnd);
}

TEST(GhostShadow, TrailNeedsMovementAndKeepsItsInterval) {
    Player player;
    Hero hero;
    GhostShadow& g = *hero.ghosts;
    g.InitGhost(nullptr, nullptr);
    hero.root->transform()->SetPosition({5, 0, 0});
    g.SetEnable(true);
    player.StepFrames(30); // standing still: the first frame only remembers where it stands
    EXPECT_EQ(hero.ActiveSlots(), 0);
    // 0.3 units a frame, 60 frames a second: every frame moves far enough, the interval allows one in three.
    for (int f = 0; f < 30; ++f) {
        hero.root->transform()->SetPosition({5 + 0.3f * (f + 1), 0, 0});
        player.Step();
    }
    EXPECT_GE(hero.ActiveSlots(), 7);
    EXPECT_LE(hero.ActiveSlots(), 10); // at most one per 0.05 s
    const int idx = g.curGhostIdx;
    player.StepFrames(5);
    EXPECT_EQ(g.curGhostIdx, idx);
    hero.bip->transform()->SetLocalPosition({0, 1, 0}); // the skeleton moving alone also counts
    player.StepFrames(5);
    EXPECT_NE(g.curGhostIdx, idx);
}

TEST(GhostShadow, BrokenWeaponWithoutACopyShowsTheNormalOneAndThePoseIsFrozen) {
    Player player;
    Hero hero;
    GhostShadow& g = *hero.ghosts;
    g.InitGhost(hero.sword->transform(), nullptr);
    hero.sword->transform()->SetPosition({3, 1, 0});
    hero.bip->transform()->SetLocalPosition({0, 0, 2});
    g.ShowGhostItem(1, 0, true, hero.sword->transform());
    EXPECT_TRUE(g.weapobObjs[1]->activeSelf());
    EXPECT_EQ(g.weapobObjs[1]->transform()->position(), (Vector3{3, 1, 0}));
    auto* filter = g.ghostObjs[1][0]->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh);
    const Mesh& baked = *filter->sharedMesh;
    ASSERT_EQ(baked.vertices.size(), 3u);
    EXPECT_EQ(baked.vertices[0], (Vector3{0, 1, 2})); // follows the moved bone
    EXPECT_EQ(baked.vertices[2], (Vector3{0, 0, 0})); // bound to no bone
    hero.bip->transform()->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(baked.vertices[0], (Vector3{0, 1, 2})); // a copy: later poses leave it alone
}

} // namespace
