// The engine's list view (variable heights, reuse of views, a chat list kept to its end) and the
// rich-text label with pictures on its lines.
#include "engine/uikit/CanvasRenderer.h"
#include "engine/uikit/InlineText.h"
#include "engine/uikit/ListView.h"
#include "engine/uikit/Text.h"
#include "ui/UiComponents.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Builds a 300 x 200 list on the test canvas with two item templates, 30 and 90 high, and checks
// which items own a view, where each view sits and how far the list can scroll. SetUp wires
// templateOf, which names the template for an index, and onShowItem, which logs into shownCalls.
// The tests then change the count or the scroll position and read the result back through InView
// and the list's own getters. The second fixture covers the text label: it feeds in marked-up
// text, updates the geometry and compares the pictures with the letter vertices.
class ListViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        halvor::RegisterUiComponents();
        auto* viewport = SceneObject::Create("List", canvas->transform());
        RectTransform::Of(viewport)->SetSizeDelta({300, 200});
        list = viewport->AddComponent<ListView>();
        for (const char* name : {"Short", "Tall"}) {
            auto* t = SceneObject::Create(name, canvas->transform());
            RectTransform::Of(t)->SetSizeDelta({300, std::string(name) == "Short" ? 30.0f : 90.0f});
            t->AddComponent<Image>();
            list->templates.push_back(t);
        }
        list->templateOf = [](int i) { return i % 3 == 2 ? "Tall" : "Short"; };
        // The log keeps order and repeats, so an item shown twice would appear twice in it.
        list->onShowItem = [this](int i, SceneObject*) { shownCalls.push_back(i); };
    }
    // Asks the list for the view of each index and keeps those that have one, so the result is in
    // ascending order whatever order the views were made in.
    std::vector<int> InView() const {
        std::vector<int> out;
        for (int i = 0; i < list->itemCount(); ++i)
            if (list->ViewOf(i)) out.push_back(i);
        return out;
    }
    ListView* list = nullptr;
    std::vector<int> shownCalls;
};

TEST_F(ListViewTest, VariableHeightsFromTemplatesAndReusedViews) {
    list->SetItemCount(30); // heights 30, 30, 90 repeating: 150 per three items
    // Item 4 spans 180 to 210 and is cut by the window's end at 200, yet it needs a view; item 5
    // starts at 210 and gets none.
    EXPECT_EQ(InView(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->ItemHeight(2), 90);
    EXPECT_EQ(list->ItemTop(3), 150);
    EXPECT_EQ(RectTransform::Of(list->ViewOf(2))->rect().height, 90);
    EXPECT_EQ(shownCalls, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(RectTransform::Of(list->ViewOf(3))->anchoredPosition().y, -150);
    int made = list->viewCount();
    // Wherever it scrolls, exactly the items overlapping the window have views.
    for (float scroll : {150.0f, 1000.0f, 5000.0f, 420.0f, 0.0f}) {
        list->SetScrollPosition(scroll);
        float at = list->scrollPosition();
        for (int i = 0; i < list->itemCount(); ++i) {
            float top = list->ItemTop(i), bottom = top + list->ItemHeight(i);
            // Both comparisons are strict: at scroll 150, item 2 ends exactly at 150 and must have
            // no view. The position is read back into "at" because a request past the end, such as
            // 5000, is clamped.
            EXPECT_EQ(list->ViewOf(i) != nullptr, bottom > at && top < at + 200) << scroll << " item " << i;
            if (list->ViewOf(i)) {
                EXPECT_FLOAT_EQ(RectTransform::Of(list->ViewOf(i))->anchoredPosition().y, -top);
            }
        }
    }
    list->SetScrollPosition(5000);
    EXPECT_EQ(list->scrollPosition(), list->contentHeight() - 200);
    EXPECT_EQ(list->ItemHeight(29), 90); // measured on the way; items skipped keep the estimate
    EXPECT_NE(list->ViewOf(29), nullptr);
    EXPECT_LE(list->viewCount(), made + 3); // views are reused as the list scrolls
    float end = list->scrollPosition();
    PointerEventData wheel;
    wheel.scrollDelta = {0, 1};
    list->OnScroll(wheel);
    // One wheel unit upwards moves the list 20 px back towards its start.
    EXPECT_EQ(list->scrollPosition(), end - 20);
}

TEST_F(ListViewTest, ChatListKeepsToItsEndOnlyWhenAtIt) {
    list->stickToEnd = true;
    for (int i = 0; i < 10; ++i) list->Append();
    EXPECT_TRUE(list->atEnd());
    // The ten items are 3 * 150 + 30 = 480 high, so the end position is 280.
    EXPECT_EQ(list->scrollPosition(), list->contentHeight() - 200);
    EXPECT_NE(list->ViewOf(9), nullptr);
    list->SetScrollPosition(0); // the reader scrolled back
    list->Append();
    EXPECT_EQ(list->scrollPosition(), 0);
    // Item 10 lies at 480, far below the window at 0 to 200, so it gets no view until the list
    // moves there.
    EXPECT_EQ(list->ViewOf(10), nullptr);
    list->ScrollToEnd();
    list->Append(2);
    EXPECT_TRUE(list->atEnd());
    // The list held 11 items, so adding two makes 12 the last index.
    EXPECT_NE(list->ViewOf(12), nullptr);
    list->Clear();
    EXPECT_EQ(list->itemCount(), 0);
    EXPECT_EQ(list->scrollPosition(), 0);
}

class InlineTextTest : public UiTest {};

TEST_F(InlineTextTest, PicturesStandOnTheTextLines) {
    auto* o = SceneObject::Create("Chat", canvas->transform());
    RectTransform::Of(o)->SetSizeDelta({400, 200});
    auto* label = o->AddComponent<InlineText>();
    label->SetFontSize(20);
    auto smile = std::make_shared<Sprite>("smile", std::make_shared<Texture>("smile", 8, 8), Rect{0, 0, 8, 8},
                                          Vector2{0.5f, 0.5f});
    label->sprites["smile"] = smile;
    // Answers null for every name, so "smile" can only come from the label's own sprites map,
    // while "none" finds nothing in either place.
    label->spriteResolver = [](const std::string&) { return nullptr; };
    label->SetInlineText("hi<sprite=smile>there<sprite=none>");
    EXPECT_EQ(label->inlineText(), "hi<sprite=smile>there<sprite=none>");
    label->UpdateGeometry();
    ASSERT_EQ(label->pictures().size(), 2u);
    const auto& p = label->pictures()[0];
    EXPECT_TRUE(p.placed);
    EXPECT_EQ(p.image->sprite(), smile);
    // An unknown name still takes up a picture entry; only its sprite is null.
    EXPECT_EQ(label->pictures()[1].image->sprite(), nullptr);
    // Two letters before, five after the first picture: it sits between them on the first line.
    auto* canvasRenderer = o->GetComponent<CanvasRenderer>();
    ASSERT_TRUE(canvasRenderer);
    const auto& v = canvasRenderer->vertices();
    // Four vertices for each of the seven letters of "hi" and "there"; the tags add none. Letter n
    // therefore starts at vertex 4 * n, which makes v[4] the "i" and v[8] the "t".
    ASSERT_EQ(v.size(), 4u * 7);
    EXPECT_GT(p.area.x, v[4].position.x);                    // right of "i"
    EXPECT_LT(p.area.x + p.area.width, v[8].position.x + 2); // left of "t"
    // The picture is as high as the font size set above.
    EXPECT_EQ(p.area.height, 20);
    EXPECT_TRUE(p.image->sceneObject()->activeSelf());
    // Fewer pictures later: the spare image hides, none is made.
    std::size_t children = o->transform()->childCount();
    label->SetInlineText("<sprite=smile> only");
    label->UpdateGeometry();
    EXPECT_EQ(o->transform()->childCount(), children);
    // Child 1 is the image that served the second picture and has no tag left to show.
    EXPECT_FALSE(o->transform()->GetChild(1)->sceneObject()->activeSelf());
    EXPECT_GT(label->preferredWidth(), 0);
}

} // namespace
