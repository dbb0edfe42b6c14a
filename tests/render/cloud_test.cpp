// The cloud mask: its size from the image and scale, children placed by their anchored positions,
// coverage adding up, clipping at the edges, and clouds switched off.
#include <gtest/gtest.h>

#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/resources/Sprite.h"
#include "engine/uikit/Canvas.h"
#include "render/CloudMask.h"

namespace {

using namespace engine;
using namespace engine::ui;
using halvor::CloudMask;

class CloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* cloud = SceneObject::Create("Clouds", canvas->transform());
        auto* rt = RectTransform::Of(cloud);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({80, 40});
        cloud->AddComponent<Image>();
        mask = cloud->AddComponent<CloudMask>();
        mask->scale = 4; // a 20 x 10 mask
    }
    void TearDown() override { SceneObject::DestroyImmediate(canvas); }
    // A child cloud of a `w` x `h` picture of one colour at the anchored position (in UI units).
    void Child(int w, int h, std::array<std::uint8_t, 4> rgba, Vector2 at) {
        SceneObject* o = SceneObject::Create("Cloud", mask->transform());
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        o->AddComponent<Image>()->SetSprite(Sprite::FromTexture(std::make_shared<Texture>("c", w, h, pixels)));
        RectTransform::Of(o)->SetAnchoredPosition(at);
    }
    // Alpha of the mask pixel (x, y from the bottom).
    int Alpha(int x, int y) {
        return static_cast<int>(mask->maskTex->pixels()[((mask->texHeight - 1 - y) * mask->texWidth + x) * 4 + 3]);
    }

    Player player;
    SceneObject* canvas = nullptr;
    CloudMask* mask = nullptr;
};

TEST_F(CloudTest, ChildrenAddTheirCoverageInsideTheMask) {
    Child(4, 4, {255, 0, 0, 100}, {8, 8});   // pixels (2..5, 2..5)
    Child(4, 4, {0, 255, 0, 200}, {16, 16}); // (4..7, 4..7): overlaps, saturates
    Child(6, 6, {0, 0, 255, 50}, {68, 28});  // (17..22, 7..12): partly outside
    mask->InitCloud();
    EXPECT_EQ(mask->texWidth, 20);
    EXPECT_EQ(mask->texHeight, 10);
    ASSERT_EQ(mask->childMaps.size(), 3u);
    EXPECT_TRUE(mask->isChange);
    mask->UpdateMask();
    struct Case {
        int x, y, alpha;
    } cases[] = {{2, 2, 100}, {5, 3, 100}, {4, 4, 255}, {7, 7, 200}, {1, 1, 0},
                 {17, 7, 50}, {19, 9, 50}, {16, 9, 0},  {0, 9, 0}};
    for (const Case& c : cases) EXPECT_EQ(Alpha(c.x, c.y), c.alpha) << c.x << "," << c.y;
    EXPECT_EQ(mask->cloudImg->material()->GetTexture("_Mask"), mask->maskTex);
    EXPECT_NE(mask->cloudImg->material(), Graphic::defaultMaterial());
}

TEST_F(CloudTest, SwitchingACloudOffRebuildsWithoutIt) {
    Child(4, 4, {255, 0, 0, 100}, {8, 8});
    Child(4, 4, {0, 255, 0, 200}, {16, 16});
    mask->InitCloud();
    mask->UpdateMask();
    mask->SetCloudActive(1, true); // unchanged: no rebuild needed
    EXPECT_FALSE(mask->isChange);
    mask->SetCloudActive(1, false);
    EXPECT_TRUE(mask->isChange);
    mask->UpdateMask();
    EXPECT_EQ(Alpha(4, 4), 100);
    EXPECT_EQ(Alpha(7, 7), 0);
    mask->SetCloudActive(5, false); // no such cloud: reported, nothing changes
    EXPECT_FALSE(mask->isChange);
}

} // namespace
