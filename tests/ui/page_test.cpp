// The paged view on a horizontal scroll area: page positions from the counts, the glide, easy turn
// on released drags, moves and the page buttons.
#include "engine/uikit/ScrollRect.h"
#include "ui/ScrollPage.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using halvor::ScrollPage;

// Drags and steps a horizontal scroll area with a page component on it and checks which page is
// reported and where the content comes to rest. Build makes the whole set-up anew and empties the
// pages record, so a test can run several cases from a clean start. The page component needs both
// the items per page and the total before it has positions to snap to. Releases and buttons report
// the chosen page at once, while the content reaches it only as frames are stepped.
class PageTest : public UiTest {
protected:
    // A 300 px window on content three windows wide: a normalised step of 0.1 is 60 px.
    void SetUp() override {
        UiTest::SetUp();
        Build();
    }
    void Build() {
        // The old view goes first, or two overlapping areas would compete for the same pointer
        // events.
        if (view) SceneObject::DestroyImmediate(view);
        pages.clear();
        view = Box("Pages", {540, 960}, {300, 400});
        area = view->AddComponent<ScrollRect>();
        area->vertical = false;
        // Without inertia, movement after a release comes from the page glide alone.
        area->inertia = false;
        content = RectTransform::Of(SceneObject::Create("Content", view->transform()));
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({900, 400});
        content->SetAnchoredPosition({0, 0});
        area->SetContent(content);
        page = view->AddComponent<ScrollPage>();
        page->OnPageChange = [this](int p) { pages.push_back(p); };
    }
    // Drags the content left to the normalised position and lets go there.
    void DragTo(float position) {
        // The first 20 px only start the drag, so the distance counts from 520. From position 0 to
        // 0.7 the pointer goes 0.7 * 600 = 420 px left, to x = 100.
        const float x = 540 - 20 - (position - area->horizontalNormalizedPosition()) * 600;
        events->PointerDown({540, 960});
        events->PointerMove({520, 960});
        events->PointerMove({x, 960});
        events->PointerUp({x, 960});
    }

    SceneObject* view = nullptr;
    ScrollRect* area = nullptr;
    RectTransform* content = nullptr;
    ScrollPage* page = nullptr;
    std::vector<int> pages;
};

TEST_F(PageTest, PagesSplitTheRangeEvenly) {
    struct Case {
        int total, perPage, last;
        std::vector<float> positions;
    } cases[] = {
        {12, 4, 2, {0, 0.5f, 1}}, {10, 4, 1, {0, 1}}, {3, 4, 0, {0}}, {5, 0, 0, {0}}, {0, 4, 0, {0}}, {-8, 4, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " items, " << c.perPage << " per page");
        page->SetPerPageItemCount(c.perPage);
        page->SetTotalItemCnt(c.total);
        EXPECT_EQ(page->TotalIndex(), c.last);
        EXPECT_EQ(page->pagePositions(), c.positions);
        // An index past the end is clamped to the last page and still reported.
        page->MoveToIndex(5);
        EXPECT_EQ(page->CurIndex(), c.last);
        EXPECT_EQ(pages.back(), c.last);
    }
}

TEST_F(PageTest, ButtonsStopAtTheEndsAndStillReport) {
    page->SetPerPageItemCount(4);
    page->SetTotalItemCnt(12);
    page->BtnRightGo();
    page->BtnRightGo();
    page->BtnRightGo();
    page->BtnLeftGo();
    // The third step to the right cannot go beyond page 2 but reports it again.
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 2, 1}));
    player.StepFrames(120);
    EXPECT_NEAR(area->horizontalNormalizedPosition(), 0.5f, 0.001f);
    page->ResetPage();
    EXPECT_EQ(pages.back(), 0);
    // No frame was stepped since the reset, so it jumps to the start instead of gliding.
    EXPECT_FLOAT_EQ(area->horizontalNormalizedPosition(), 0);
}

TEST_F(PageTest, ReleasedDragGlidesToTheNearestPage) {
    page->SetPerPageItemCount(4);
    page->SetTotalItemCnt(12);
    int begun = 0, ended = 0;
    page->OnBeginDragEvent = [&] { ++begun; };
    page->OnEndDragEvent = [&] { ++ended; };
    DragTo(0.7f);
    // 0.7 is 0.2 away from page 1 at 0.5 and 0.3 away from page 2 at 1, so page 1 wins.
    EXPECT_EQ(pages, (std::vector<int>{1}));
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    player.Step(0.1);
    const float first = area->horizontalNormalizedPosition();
    EXPECT_LT(first, 0.7f);
    EXPECT_GT(first, 0.5f);
    player.StepFrames(120);
    EXPECT_NEAR(area->horizontalNormalizedPosition(), 0.5f, 0.001f);
}

TEST_F(PageTest, EasyTurnLetsAShortDragTurnThePage) {
    struct Case {
        float factor, to;
        bool centreObserver;
        int page;
    } cases[] = {
        {0.5f, 0.2f, false, 1}, {0.5f, 0.1f, false, 0}, {0.5f, 0.2f, true, 1}, {1, 0.2f, false, 0}, {0, 0.2f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << ", drag to " << c.to);
        Build();
        page->SetEasyTurn(c.factor);
        page->SetPerPageItemCount(4);
        page->SetTotalItemCnt(12);
        EXPECT_EQ(page->easyTurn(), c.factor == 0.5f);
        if (c.factor == 0.5f) {
            EXPECT_FLOAT_EQ(page->easyDistance(), 0.125f);
        }
        std::vector<int> centres;
        if (c.centreObserver) page->OnCenterChange = [&](int p) { centres.push_back(p); };
        DragTo(c.to);
        EXPECT_EQ(pages, (std::vector<int>{c.page}));
        if (c.centreObserver) {
            ASSERT_FALSE(centres.empty());
            // Only the last centre report is fixed; others may come during the drag.
            EXPECT_EQ(centres.back(), c.page);
        }
    }
}

} // namespace
