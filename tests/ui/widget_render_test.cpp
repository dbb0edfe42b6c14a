// Widgets drawn headless: a scrolled list clipped to its window, and a filled polygon image.
#include "engine/renderer/ScreenRenderer.h"
#include "engine/uikit/RectMask2D.h"
#include "engine/uikit/ScrollRect.h"
#include "ui/PolygonImage.h"
#include "ui/ScrollList.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;

class WidgetRenderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetResolution(200, 200);
        renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
    }
    void TearDown() override {
        SceneObject::DestroyImmediate(canvas);
        renderer.reset();
    }
    Color Pixel(int x, int yFromBottom) {
        renderer->Render();
        auto shot = renderer->Screenshot();
        return shot->GetPixel(x, shot->height() - 1 - yFromBottom);
    }
    std::unique_ptr<render::ScreenRenderer> renderer;
};

TEST_F(WidgetRenderTest, ScrolledListIsClippedToItsWindow) {
    // A 100 x 100 window at (50..150, 50..150) over a list of 30-high red rows 10 apart, scrolled by 45.
    auto* view = Box("List", {100, 100}, {100, 100});
    view->GetComponent<Image>()->SetColor({0, 0, 1, 1});
    view->AddComponent<RectMask2D>();
    auto* area = view->AddComponent<ScrollRect>();
    auto* content = RectTransform::Of(SceneObject::Create("Content", view->transform()));
    area->SetContent(content);
    auto* row = Box("Row", {0, 0}, {100, 30});
    row->GetComponent<Image>()->SetColor({1, 0, 0, 1});
    row->SetActive(false);
    auto* list = view->AddComponent<halvor::ScrollList>();
    list->rowSpace = 10;
    list->SetItem(row);
    list->SetChildCount(10, false);
    player.Step();
    content->SetAnchoredPosition({0, 45});
    player.Step();
    EXPECT_EQ(list->scrollLineIndex, 1);
    struct Case {
        int x, y;
        Color expected;
    } cases[] = {
        {100, 145, {1, 0, 0, 1}}, // row 1 (155..125 on the screen) shows below the window's top...
        {100, 152, {0, 0, 0, 1}}, // ...and is cut above it
        {100, 120, {0, 0, 1, 1}}, // the gap of rows 1 and 2 shows the window
        {100, 52, {1, 0, 0, 1}},  // row 3 (75..45) runs past the window's bottom edge...
        {100, 47, {0, 0, 0, 1}},  // ...and is cut there
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(WidgetRenderTest, PolygonImageFillsItsPolygonOnly) {
    auto* object = SceneObject::Create("Polygon", canvas->transform());
    auto* rt = RectTransform::Of(object);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta({100, 100});
    rt->SetPosition({100, 100, 0});
    auto* polygon = object->AddComponent<halvor::PolygonImage>();
    std::vector<float> weights{1, 1, 1, 1};
    polygon->edgeWeights.SetWeights(&weights);
    polygon->SetColor({0, 1, 0, 1});
    EXPECT_EQ(Pixel(100, 100), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Pixel(100, 145), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Pixel(140, 140), (Color{0, 0, 0, 1})); // a corner of the rectangle, outside the square
    EXPECT_EQ(Pixel(55, 100), (Color{0, 1, 0, 1}));
}

} // namespace
