// The star chart's tips, triangles and markers, and the polygon image's mesh, weights and hit test.
#include <cmath>

#include "engine/uikit/CanvasRenderer.h"
#include "ui/AttrStarImage.h"
#include "ui/PolygonImage.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using halvor::AttrStarImage;
using halvor::PolygonImage;

class ChartTest : public UiTest {
protected:
    // The graphic's vertex positions rounded to thousandths, so that rounding noise from the
    // corner calculations does not break the exact comparisons. Build the geometry before calling
    // it.
    std::vector<Vector2> Positions(const Graphic* g) {
        std::vector<Vector2> out;
        for (const UIVertex& v : g->canvasRenderer()->vertices())
            out.push_back({std::round(v.position.x * 1000) / 1000, std::round(v.position.y * 1000) / 1000});
        return out;
    }
};

// Vertex 0 is the centre and the tips follow in quarter turns. A tip's distance is the value as a
// percentage of the full 200 side: 100 gives 200 up, 50 gives 100 to the right, 0 stays at the
// centre, and 25 gives 50 to the left.
TEST_F(ChartTest, StarTipsFollowTheValuesClockwiseFromUp) {
    auto* object = SceneObject::Create("Chart", canvas->transform());
    RectTransform::Of(object)->SetSizeDelta({200, 200});
    auto* chart = object->AddComponent<AttrStarImage>();
    chart->SetMax(4);
    const int values[] = {100, 50, 0, 25};
    for (int i = 0; i < 4; ++i) chart->SetValue(i, values[i]);
    // Indices below 0 or from the maximum upwards are ignored; the four stored values stay as they
    // were.
    chart->SetValue(-1, 5);
    chart->SetValue(4, 5);
    chart->UpdateDisplay();
    chart->UpdateGeometry();
    EXPECT_EQ(chart->Attributes, (std::vector<std::int32_t>{100, 50, 0, 25}));
    EXPECT_EQ(Positions(chart), (std::vector<Vector2>{{0, 0}, {0, 200}, {100, 0}, {0, 0}, {-50, 0}}));
    const auto& indices = chart->canvasRenderer()->indices();
    // A fan around the centre, whose last triangle closes the shape by returning to vertex 1.
    EXPECT_EQ(std::vector<std::uint32_t>(indices.begin(), indices.end()),
              (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));
    // Hiding shows in the mesh only after the geometry is rebuilt, and then no triangles are left.
    chart->Hide();
    chart->UpdateGeometry();
    EXPECT_TRUE(chart->canvasRenderer()->indices().empty());
}

TEST_F(ChartTest, MarkersAreClonedNeverRemovedAndSitOnTheTips) {
    auto* object = SceneObject::Create("Chart", canvas->transform());
    RectTransform::Of(object)->SetSizeDelta({100, 100});
    auto* chart = object->AddComponent<AttrStarImage>();
    // The given image serves as marker 0 itself; SetMax(3) clones just the two that are missing,
    // under the same parent.
    chart->NodeImage = Box("Node0", {0, 0}, {10, 10}, object)->GetComponent<Image>();
    chart->SetMax(3);
    ASSERT_EQ(chart->nodeList.size(), 3u);
    EXPECT_EQ(chart->nodeList[1]->sceneObject()->name(), "Node1");
    EXPECT_EQ(chart->nodeList[2]->sceneObject()->name(), "Node2");
    EXPECT_EQ(chart->nodeList[2]->transform()->parent(), object->transform());
    chart->SetValue(0, 100);
    chart->UpdateDisplay();
    EXPECT_EQ(chart->nodeList[0]->transform()->localPosition(), (Vector3{0, 100, 0}));
    // Lowering the maximum keeps the surplus marker in the list and UpdateDisplay disables it.
    // SetMax also clears the values, so marker 0 returns to the centre from its 100 units up.
    chart->SetMax(2);
    chart->UpdateDisplay();
    ASSERT_EQ(chart->nodeList.size(), 3u);
    EXPECT_TRUE(chart->nodeList[1]->enabled());
    EXPECT_FALSE(chart->nodeList[2]->enabled());
    EXPECT_EQ(chart->nodeList[0]->transform()->localPosition(), (Vector3{0, 0, 0})); // values start at 0
}

class PolygonTest : public ChartTest {
protected:
    // Both anchors sit in one corner, so the size delta is the full 100 x 100 size. The polygon is
    // centred at (540, 960), which the hit tests add to a local point to get the screen point.
    PolygonImage* Polygon(std::vector<float> weights) {
        auto* object = SceneObject::Create("Polygon", canvas->transform());
        auto* rt = RectTransform::Of(object);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({100, 100});
        rt->SetPosition({540, 960, 0});
        auto* p = object->AddComponent<PolygonImage>();
        p->edgeWeights.SetWeights(&weights);
        return p;
    }
};

// Each edge has its own triangle of the centre and two corners, with no shared vertices: 4 * 3 =
// 12, indexed in plain order. A weight of 1 puts the corner at half the side, 50 units from the
// centre.
TEST_F(PolygonTest, FourEqualWeightsDrawASquareTurnedOnItsCorner) {
    auto* p = Polygon({1, 1, 1, 1});
    p->UpdateGeometry();
    EXPECT_EQ(Positions(p), (std::vector<Vector2>{{0, 0},
                                                  {-50, 0},
                                                  {0, 50},
                                                  {0, 0},
                                                  {0, -50},
                                                  {-50, 0},
                                                  {0, 0},
                                                  {50, 0},
                                                  {0, -50},
                                                  {0, 0},
                                                  {0, 50},
                                                  {50, 0}}));
    const auto& v = p->canvasRenderer()->vertices();
    EXPECT_EQ(v[0].uv0, (Vector2{0, 0}));
    EXPECT_EQ(v[1].uv0, (Vector2{0, 1}));
    EXPECT_EQ(v[2].uv0, (Vector2{1, 0}));
    const auto& indices = p->canvasRenderer()->indices();
    EXPECT_EQ(std::vector<std::uint32_t>(indices.begin(), indices.end()),
              (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // With no sprite set, the shared white texture is used.
    EXPECT_EQ(p->mainTexture(), Texture::whiteTexture());
}

// With equal weights the shape is the set of points where |x| + |y| is at most 50. So (20, 20)
// with 40 is inside, (-26, -25) with 51 is just outside, and the corner (0, 50) itself counts as a
// hit.
TEST_F(PolygonTest, HitsCountOnlyInsideThePolygon) {
    struct Case {
        Vector2 local;
        bool hit;
    } cases[] = {{{0, 40}, true},  {{40, 40}, false},   {{0, 0}, true}, {{0, 50}, true},
                 {{20, 20}, true}, {{-26, -25}, false}, {{49, 0}, true}};
    auto* p = Polygon({1, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x << ", " << c.local.y);
        EXPECT_EQ(p->IsRaycastLocationValid({540 + c.local.x, 960 + c.local.y}, nullptr), c.hit);
    }
    // With raycastTarget off even the centre is no hit.
    p->raycastTarget = false;
    EXPECT_FALSE(p->IsRaycastLocationValid({540, 960}, nullptr));
}

TEST_F(PolygonTest, FewWeightsDrawAndHitTheRectangle) {
    auto* p = Polygon({1, 1});
    p->UpdateGeometry();
    EXPECT_EQ(p->canvasRenderer()->vertices().size(), 4u);
    // This is local (40, 40), which the four-edge shape misses: with two weights the whole
    // rectangle is drawn as one quad and also takes the hits.
    EXPECT_TRUE(p->IsRaycastLocationValid({580, 1000}, nullptr));
    // With no weights at all, nothing is hit.
    auto* none = SceneObject::Create("Bare", canvas->transform())->AddComponent<PolygonImage>();
    EXPECT_EQ(none->edgeWeights.EdgeCount(), 0);
    EXPECT_FALSE(none->IsRaycastLocationValid({540, 960}, nullptr));
}

// Texts are matched to weights by position, and the number of weights does not change. "x" is not
// a number, so the third keeps its 1, as does the fourth, which has no text; a fifth text finds no
// slot and is dropped.
TEST_F(PolygonTest, EdgeWeightsFromTextFillTheExistingSlotsOnly) {
    auto* p = Polygon({1, 1, 1, 1});
    p->SetEdgeWeights({"0.5", "0.25", "x"});
    EXPECT_EQ(p->edgeWeights.m_Weights, (std::vector<float>{0.5f, 0.25f, 1, 1}));
    p->SetEdgeWeights({"0.1", "0.2", "0.3", "0.4", "0.5"});
    EXPECT_EQ(p->edgeWeights.m_Weights, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    p->SetEdgeWeights({});
    EXPECT_EQ(p->edgeWeights.EdgeCount(), 4);
    // A null list is ignored and the four weights stay.
    p->edgeWeights.SetWeights(nullptr);
    EXPECT_EQ(p->edgeWeights.EdgeCount(), 4);
}

} // namespace
