// The scroll area and the virtualised list on it, driven by pointer drags on the manual clock: view
// counts and content sizes, re-use of views as lines cross the window, count changes, jumps and the
// rebuild of both list kinds.
#include <map>

#include "engine/scene/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/uikit/RectMask2D.h"
#include "engine/uikit/ScrollRect.h"
#include "ui/ScrollList.h"
#include "ui/UiComponents.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using halvor::ExScrollList;
using halvor::ScrollList;

// Checks a scroll area and the pooled list on it by comparing content positions, pool sizes and
// render counts with worked-out numbers. Area builds the window and its content, and MakeList adds
// a list to it, lets one frame pass and then empties the renders map, so tests count only what
// their own actions cause. The scroll, content and area fields refer to the latest window built.
// Tests that loop over cases therefore destroy scroll before building the next one.
class ScrollTest : public UiTest {
protected:
    // A 300 x 500 window centred on the screen (top edge at y 1210) with a content rectangle.
    ScrollRect* Area(Vector2 window = {300, 500}) {
        scroll = Box("Scroll", {540, 960}, window);
        scroll->AddComponent<RectMask2D>();
        auto* rect = scroll->AddComponent<ScrollRect>();
        content = RectTransform::Of(SceneObject::Create("Content", scroll->transform()));
        // Anchors and pivot at the top left make anchoredPosition zero when the content is at its
        // start; scrolling down gives a positive y.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta(window);
        content->SetAnchoredPosition({0, 0});
        rect->SetContent(content);
        rect->horizontal = false;
        return rect;
    }
    SceneObject* Template(Vector2 size) {
        auto* item = Box("Item", {0, 0}, size);
        // The template is inactive, so it is neither drawn nor hit itself. The views made from it
        // are expected to be active, as Shown counts.
        item->SetActive(false);
        return item;
    }
    // A vertical list with the given gaps and items per line, recording every render.
    template <class List = ScrollList>
    List* MakeList(int perLine, float gap, int entries, Vector2 itemSize = {100, 100}) {
        area = Area();
        auto* list = scroll->AddComponent<List>();
        list->rowSpace = gap;
        list->columuSpace = gap;
        list->onItemRender = [this](int index, Transform*) { ++renders[index]; };
        // The gaps, the render callback and the items per line are in place before the item and
        // the count are given, so the first build already uses them.
        list->SetMaxPerLine(perLine);
        list->SetItem(Template(itemSize));
        list->SetChildCount(entries, false);
        player.Step();
        renders.clear();
        return list;
    }
    // The first 20 px only pass the drag threshold; the content moves by what remains. A drag from
    // 900 to 970 thus scrolls 50 px. The pointer stays down, so the caller can move on and has to
    // release it.
    void Drag(Vector2 from, Vector2 to) {
        events->PointerDown(from);
        events->PointerMove({from.x, from.y + (to.y > from.y ? 20.0f : -20.0f)});
        events->PointerMove(to);
        player.Step();
    }
    // Counts the active children of the content, which leaves out pooled views that are hidden.
    int Shown() const {
        int n = 0;
        for (std::size_t i = 0; i < content->childCount(); ++i) n += content->GetChild(i)->sceneObject()->activeSelf();
        return n;
    }

    SceneObject* scroll = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* area = nullptr;
    std::map<int, int> renders;
};

TEST_F(ScrollTest, NormalisedPositionRunsFromTheBottomAndReportsMoves) {
    auto* a = Area();
    content->SetSizeDelta({300, 1500});
    std::vector<float> reported;
    a->onValueChanged.Add(Delegate<void(Vector2)>([&](Vector2 v) { reported.push_back(v.y); }));
    EXPECT_FLOAT_EQ(a->verticalNormalizedPosition(), 1); // content top at the window top
    a->SetVerticalNormalizedPosition(0);
    // The range is 1500 - 500 = 1000 px. Position 0 is the bottom, so y is 1000; 0.25 gives 750.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000);
    a->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 750);
    // Setting the normalised position reports straight away, with no frame in between.
    EXPECT_EQ(reported, (std::vector<float>{0, 0.25f}));
    content->SetAnchoredPosition({0, 500}); // moved by code: reported after the frame
    player.Step();
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_FLOAT_EQ(reported.back(), 0.5f);
}

TEST_F(ScrollTest, DragsMoveTheContentThenInertiaGlidesAndElasticityPullsBack) {
    auto* a = Area();
    content->SetSizeDelta({300, 1500});
    events->PointerDown({540, 900});
    events->PointerMove({540, 920}); // past the drag threshold: the drag begins here
    player.Step();
    events->PointerMove({540, 1020});
    // Only the way from 920 to 1020 counts, because the drag began at 920.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
    player.Step();
    EXPECT_GT(a->velocity().y, 0);
    events->PointerUp({540, 1020});
    player.StepFrames(10);
    const float glided = content->anchoredPosition().y;
    EXPECT_GT(glided, 100);
    player.StepFrames(600);
    // Friction has to bring the speed to exactly zero, not just close to it.
    EXPECT_EQ(a->velocity().y, 0);
    // The glide must not come to rest beyond the range of 1000 px; the half pixel is tolerance.
    EXPECT_LT(content->anchoredPosition().y, 1000.5f);

    // Pulled past the top, the content gives less than the finger moved and springs back.
    a->SetVerticalNormalizedPosition(1);
    events->PointerDown({540, 1100});
    events->PointerMove({540, 1080});
    player.Step();
    events->PointerMove({540, 900});
    const float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0);
    // The pointer went 180 px past the start, so less than that shows the resistance.
    EXPECT_GT(stretched, -180);
    events->PointerUp({540, 900});
    player.StepFrames(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01);
}

TEST_F(ScrollTest, ClampedAreaStopsAtItsEnds) {
    auto* a = Area();
    a->movementType = ScrollRect::MovementType::Clamped;
    content->SetSizeDelta({300, 800});
    events->PointerDown({540, 1100});
    events->PointerMove({540, 1080});
    events->PointerMove({540, 700});
    // Content of 800 in a window of 500 can move 300 px. Pulling down from the start is refused at
    // 0, and the long move up that follows stops at 300.
    EXPECT_EQ(content->anchoredPosition().y, 0);
    events->PointerMove({540, 1500});
    EXPECT_EQ(content->anchoredPosition().y, 300);
    events->PointerUp({540, 1500});
    events->Scroll({540, 960}, {0, 100}); // the wheel turned towards the player goes back up
    EXPECT_EQ(content->anchoredPosition().y, 200);
    events->Scroll({540, 960}, {0, -500});
    // 200 + 500 would be 700, so the wheel is clamped to the same end as a drag.
    EXPECT_EQ(content->anchoredPosition().y, 300);
}

TEST_F(ScrollTest, MaskRefusesHitsOutsideTheWindow) {
    Area();
    auto* inside = Box("Row", {540, 1150}, {300, 100}, content->sceneObject());
    auto* below = Box("Below", {540, 600}, {300, 100}, content->sceneObject());
    player.Step();
    EXPECT_EQ(events->RaycastAll({540, 1150}).gameObject, inside);
    // The window covers y 710 to 1210 and this box 550 to 650, entirely outside it. The test only
    // rules the box out, since something else may be hit there.
    EXPECT_NE(events->RaycastAll({540, 600}).gameObject, below);
}

TEST_F(ScrollTest, PoolAndContentFollowTheLineRules) {
    struct Case {
        int perLine, entries;
        float gap;
        int totalCount, pool;
        float height;
    } cases[] = {
        {2, 100, 10, 6, 12, 100 * 50 + 10 * 49},
        {1, 100, 10, 6, 6, 100 * 100 + 10 * 99},
        {3, 3, 10, 6, 3, 100},
        {1, 0, 10, 6, 0, 0},
        {4, 10, 0, 6, 10, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perLine << " per line, " << c.entries << " entries");
        auto* list = MakeList(c.perLine, c.gap, c.entries);
        EXPECT_EQ(list->totalCount, c.totalCount);
        EXPECT_EQ(list->items.size(), static_cast<std::size_t>(c.pool));
        EXPECT_FLOAT_EQ(list->content->size().y, c.height);
        EXPECT_EQ(Shown(), c.pool);
        SceneObject::DestroyImmediate(scroll);
    }
}

TEST_F(ScrollTest, AlignmentsPlaceTheLines) {
    using halvor::Arrangement;
    using halvor::HorizontalAlign;
    using halvor::VerticalAlign;
    // A 300 x 500 window, items 100 x 100 with gaps of 10, two per line, margins of 5.
    struct Case {
        Arrangement arrangement;
        HorizontalAlign h;
        VerticalAlign v;
        Vector2 start;
    } cases[] = {
        {Arrangement::Vertical, HorizontalAlign::Left, VerticalAlign::Top, {5, -5}},
        {Arrangement::Vertical, HorizontalAlign::Middle, VerticalAlign::Top, {45, -5}},
        {Arrangement::Vertical, HorizontalAlign::Right, VerticalAlign::Top, {85, -5}},
        {Arrangement::Horizontal, HorizontalAlign::Left, VerticalAlign::Top, {5, -5}},
        {Arrangement::Horizontal, HorizontalAlign::Left, VerticalAlign::Middle, {5, -145}},
        {Arrangement::Horizontal, HorizontalAlign::Left, VerticalAlign::Bottom, {5, -285}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.arrangement) << static_cast<int>(c.h)
                                        << static_cast<int>(c.v));
        area = Area();
        area->horizontal = c.arrangement == Arrangement::Horizontal;
        area->vertical = !area->horizontal;
        auto* list = scroll->AddComponent<ScrollList>();
        list->rowSpace = list->columuSpace = 10;
        list->marginTop = list->marginBottom = list->marginLeft = list->marginRight = 5;
        list->SetArrangement(c.arrangement);
        list->SetHorizontal(c.h);
        list->SetVerticle(c.v);
        list->SetMaxPerLine(2);
        list->SetItem(Template({100, 100}));
        list->SetChildCount(10, false);
        EXPECT_EQ(list->startPos, c.start);
        if (c.arrangement == Arrangement::Horizontal) {
            EXPECT_EQ(list->totalCount, 4); // ceil(300 / 110) + 1
            // Ten entries, two per line, make five columns: 5 * 100 + 4 * 10 plus both margins is
            // 550 px, wider than the window, so scrolling is needed.
            EXPECT_EQ(list->content->size(), (Vector2{5 + 5 + 5 * 100 + 4 * 10, 500}));
            // Entry 3 is the second item of the second line: one pitch of 110 to the right and one
            // down.
            EXPECT_EQ(RectTransform::Of(list->items[3]->sceneObject())->anchoredPosition(),
                      (c.start + Vector2{110, -110}));
            events->PointerDown({540, 960});
            events->PointerMove({520, 960});
            events->PointerMove({520 - 120, 960}); // 120 px: the second line (5 + 110) is first
            events->PointerUp({400, 960});
            EXPECT_EQ(list->scrollLineIndex, 1);
            EXPECT_TRUE(list->HScrollingNeeded());
        }
        SceneObject::DestroyImmediate(scroll);
    }
}

TEST_F(ScrollTest, ScrollingRendersOnlyTheLinesThatEnter) {
    auto* list = MakeList(2, 10, 100);
    ASSERT_EQ(list->items.size(), 12u);
    Drag({540, 900}, {540, 900 + 20 + 50}); // 50 px: less than one line pitch
    EXPECT_TRUE(renders.empty());
    events->PointerMove({540, 900 + 20 + 115}); // 115 px: line 1 is the first one shown
    player.Step();
    EXPECT_EQ(list->scrollLineIndex, 1);
    EXPECT_EQ(renders, (std::map<int, int>{{12, 1}, {13, 1}}));
    // The views of entries 0 and 1 now show 12 and 13, named after them and placed on line 6.
    EXPECT_EQ(list->items[0]->sceneObject()->name(), "12");
    EXPECT_EQ(RectTransform::Of(list->items[1]->sceneObject())->anchoredPosition(), (Vector2{110, -660}));
    events->PointerUp({540, 1035});
}

TEST_F(ScrollTest, CountChangesRenderEachVisibleEntryOnceAndPullTheContentBack) {
    auto* list = MakeList(1, 10, 3);
    for (int i = 0; i < 5; ++i) list->AddChild(0);
    EXPECT_EQ(list->childCount, 8);
    // Five additions without a frame in between must not add up to five renders per entry. Entries
    // 6 and 7 are missing because the pool holds six lines.
    EXPECT_EQ(renders, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    EXPECT_EQ(list->items.size(), 6u);

    list->SetChildCount(20, false);
    list->BackBottom();
    // 20 entries are 2190 px high, so the bottom position is 2190 - 500 = 1690.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 20 * 100 + 19 * 10 - 500);
    list->RemoveChild(19);
    EXPECT_FLOAT_EQ(content->size().y, 19 * 100 + 18 * 10);
    // One entry fewer shortens the content by 110 px, and the position has to follow from 1690 to
    // 1580, or the window would show empty space below the last entry.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 19 * 100 + 18 * 10 - 500);
    for (Transform* view : list->items) {
        // A view may stay in the pool with its old entry number, but it has to be hidden.
        if (ScrollList::EntryOf(view) == 19) {
            EXPECT_FALSE(view->sceneObject()->activeSelf());
        }
    }
    list->RemoveChild(19); // past the end: nothing
    EXPECT_EQ(list->childCount, 19);
}

TEST_F(ScrollTest, BackBottomOnAShortListDoesNotRefresh) {
    auto* list = MakeList(1, 10, 3);
    list->BackBottom();
    EXPECT_TRUE(renders.empty());
    EXPECT_EQ(list->items.size(), 3u);
    // Three entries are 320 px high and fit into 500, so the bottom is the same as the top and
    // there is nothing to move.
    EXPECT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(ScrollTest, FocusOnItemBringsTheEntrysLineIntoTheWindow) {
    struct Case {
        int perLine, index;
        float y;
    } cases[] = {{1, 2, 0}, {1, 10, 11 * 110 - 10 - 500}, {2, 21, 11 * 110 - 10 - 500}, {2, 99, 50 * 110 - 10 - 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perLine << " per line, entry " << c.index);
        auto* list = MakeList(c.perLine, 10, 100);
        list->FocusOnItem(c.index);
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, c.y);
        // startIndex is included and endIndex is not.
        EXPECT_TRUE(list->startIndex <= c.index && c.index < list->endIndex);
        bool shown = false;
        for (Transform* view : list->items)
            shown |= ScrollList::EntryOf(view) == c.index && view->sceneObject()->activeSelf();
        EXPECT_TRUE(shown);
        SceneObject::DestroyImmediate(scroll);
    }
}

TEST_F(ScrollTest, RebuildReturnsToTheTopUnlessTheListKeepsItsPosition) {
    auto* plain = MakeList(1, 10, 100);
    plain->FocusOnItem(30);
    plain->ReBuild();
    EXPECT_EQ(content->anchoredPosition().y, 0);
    SceneObject::DestroyImmediate(scroll);

    auto* kept = MakeList<ExScrollList>(1, 10, 100);
    kept->FocusOnItem(30);
    // Entry 30 ends at 31 * 110 - 10 = 3400, so the position to be kept is 2900.
    const float y = content->anchoredPosition().y;
    int foreign = 0;
    area->onValueChanged.Add(Delegate<void(Vector2)>([&](Vector2) { ++foreign; }));
    renders.clear();
    kept->ReBuild();
    EXPECT_EQ(content->anchoredPosition().y, y);
    EXPECT_EQ(kept->totalCount, 6);
    // The renders were cleared just before the rebuild, so this entry was rendered by the rebuild
    // itself: the list filled its views at the kept position and not at the top.
    EXPECT_EQ(renders.count(30), 1u);
    area->SetVerticalNormalizedPosition(0.5f); // the rebuild dropped listeners others added
    EXPECT_EQ(foreign, 0);
}

TEST_F(ScrollTest, AListTakenOffItsAreaIsNoLongerCalled) {
    auto* list = MakeList(1, 10, 100);
    // The area outlives the list here, so the list has to take its callback off the area when it
    // is removed.
    scroll->RemoveComponent(list);
    area->SetVerticalNormalizedPosition(0.5f); // would refresh a destroyed list
    player.Step();
    EXPECT_TRUE(renders.empty());
}

TEST_F(ScrollTest, ZeroItemsPerLineOrZeroItemSizeBuildNothingAndDoNotFail) {
    auto* list = MakeList(0, 10, 50);
    // Zero per line is raised to one, so the list still builds its usual six lines.
    EXPECT_EQ(list->maxPerLine, 1);
    EXPECT_EQ(list->items.size(), 6u);
    SceneObject::DestroyImmediate(scroll);

    auto* flat = MakeList(1, 0, 50, {100, 0});
    // No item height and no gap make a line pitch of 0, by which the window cannot be divided. The
    // list then keeps no lines and no views, and the two calls below only have to return.
    EXPECT_EQ(flat->totalCount, 0);
    EXPECT_TRUE(flat->items.empty());
    flat->FocusOnItem(10);
    flat->BackBottom();
}

TEST_F(ScrollTest, AListStandsInATemplateWithItsArea) {
    // The component types have to be known before the template is read, since it names them as
    // text.
    halvor::RegisterUiComponents();
    // Enum fields are given as numbers, checked below: movementType 2 is Clamped and
    // horizontalAlign 1 is Middle. The area's content is given by the name of the child object.
    auto prefab = Prefab::Parse("Bag", R"({ "name": "Bag", "components": [
        { "type": "RectTransform", "fields": { "sizeDelta": [300, 500] } },
        { "type": "Image" }, { "type": "RectMask2D" },
        { "type": "ScrollRect", "fields": { "content": "Content", "horizontal": false, "movementType": 2 } },
        { "type": "ScrollList", "fields": { "rowSpace": 10, "columuSpace": 10, "maxPerLine": 2, "horizontalAlign": 1 } } ],
      "children": [ { "name": "Content", "components": [ { "type": "RectTransform" } ] } ] })");
    ASSERT_TRUE(prefab);
    SceneObject* bag = Instantiate(prefab.get(), canvas->transform());
    auto* list = bag->GetComponent<ScrollList>();
    // The list is ready right after instantiation, with no frame stepped, so the area must already
    // have its content by then.
    ASSERT_TRUE(list && list->inited());
    auto* scrollRect = bag->GetComponent<ScrollRect>();
    ASSERT_TRUE(scrollRect);
    EXPECT_EQ(scrollRect->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_EQ(list->horizontalAlign, halvor::HorizontalAlign::Middle);
    list->SetItem(Template({100, 100}));
    list->SetChildCount(100, false);
    EXPECT_EQ(list->items.size(), 12u);
    // Two items and a gap take 210 of 300 px, so the middle starts at 45; y is 0 because the
    // template sets no margin.
    EXPECT_EQ(list->startPos, (Vector2{45, 0}));
}

TEST_F(ScrollTest, MissingContentIsLoggedOnceAndLaterCallsDoNothing) {
    std::vector<std::string> errors;
    int token = Log::AddListener([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    auto* bare = Box("Bare", {540, 960}, {300, 500});
    // This area never gets a content rectangle, the one thing the list cannot work without.
    bare->AddComponent<ScrollRect>();
    auto* list = bare->AddComponent<ScrollList>();
    list->SetItem(Template({100, 100}));
    list->SetChildCount(10, false);
    list->BackBottom();
    list->FocusOnItem(3);
    player.Step();
    // The listener holds a reference to the local errors vector, so it has to go before the test
    // returns.
    Log::RemoveListener(token);
    // Comparing the whole vector also proves the count: one message, although several calls and a
    // frame followed.
    EXPECT_EQ(errors, (std::vector<std::string>{"ScrollRect Bare Has No Content, Please Check And Retry."}));
    EXPECT_FALSE(list->inited());
    EXPECT_TRUE(list->items.empty());
}

} // namespace
