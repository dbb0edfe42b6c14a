// A 10,000-entry scroll list moved by one line per frame (the content moved, the frame stepped, the
// canvas gathered) beside the same frame with the list standing still: time and heap allocations per
// frame. Once the pool is full, scrolling should allocate nothing.
#include <benchmark/benchmark.h>

#include "BenchTable.h"
#include "engine/platform/Device.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/ScrollRect.h"
#include "ui/ScrollList.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr int Entries = 10000;
// Must stay equal to the row height plus rowSpace set in ListScreen, or a step would no longer be
// exactly one line.
constexpr float Pitch = 110; // rows 100 high, 10 apart

struct ListScreen {
    ListScreen() {
        Log::SetEcho(false);
        Screen::SetResolution(1080, 1920);
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* view = SceneObject::Create("List", canvas->transform());
        // The height of 1000 is repeated in ScrollOneLine, where it gives the end of the scroll
        // range; change both together.
        RectTransform::Of(view)->SetSizeDelta({900, 1000});
        view->AddComponent<Image>();
        auto* area = view->AddComponent<ScrollRect>();
        area->horizontal = false;
        area->inertia = false;
        content = RectTransform::Of(SceneObject::Create("Content", view->transform()));
        area->SetContent(content);
        auto* row = SceneObject::Create("Row", canvas->transform());
        RectTransform::Of(row)->SetSizeDelta({880, 100});
        row->AddComponent<Image>();
        // This row is only the template handed to SetItem, so it is kept inactive and does not
        // appear on the canvas itself.
        row->SetActive(false);
        list = view->AddComponent<halvor::ScrollList>();
        list->rowSpace = 10;
        list->onItemRender = [](int index, Transform* t) {
            // The colour depends on the index, so neighbouring entries differ: entry 9 gets a red
            // of 2/7.
            auto* image = t->sceneObject()->GetComponent<Image>();
            image->SetColor({static_cast<float>(index % 7) / 7, 0.5f, 0.5f, 1});
        };
        list->SetItem(row);
        list->SetChildCount(Entries, false);
        // Runs a first frame here, so the initial layout is over before any benchmark starts
        // counting.
        Frame();
    }
    // The list, its content and the template row all hang below the canvas, so destroying it takes
    // them along; the raw pointers own nothing.
    ~ListScreen() { SceneObject::DestroyImmediate(canvas); }

    void Frame() {
        player.Step();
        Canvas::ForceUpdateCanvases();
    }
    // One line further, turning back at either end.
    void ScrollOneLine() {
        float y = content->anchoredPosition().y + Pitch * direction;
        // With a content height of 1,100,000 the end is 1,099,000. From 1,098,900 the next step
        // would reach 1,099,010, so the direction flips and y becomes 1,098,790.
        const float end = content->size().y - 1000;
        if (y > end || y < 0) {
            direction = -direction;
            // Recomputed from the current position, so the turning frame also moves one full line
            // and no measured frame stands still.
            y = content->anchoredPosition().y + Pitch * direction;
        }
        content->SetAnchoredPosition({0, y});
        Frame();
    }

    // A manual clock lets Step run as fast as the loop calls it, with no waiting for real time.
    Player player{ClockKind::Manual};
    SceneObject* canvas = nullptr;
    RectTransform* content = nullptr;
    halvor::ScrollList* list = nullptr;
    float direction = 1;
};

void BM_ScrollList_Scrolling(benchmark::State& state) {
    ListScreen screen;
    for (int i = 0; i < 20; ++i) screen.ScrollOneLine(); // every view of the pool has been re-used once
    // Read after the warm-up, so allocations made while the pool fills are not counted.
    const long long before = AllocationCount();
    for (auto _ : state) screen.ScrollOneLine();
    halvor::bench::SetPerOp(state, 1, before);
}
BENCHMARK(BM_ScrollList_Scrolling);

void BM_ScrollList_Still(benchmark::State& state) {
    ListScreen screen;
    // The same warm-up as in the scrolling benchmark, so both start at the same position with the
    // same pool and differ only in the movement.
    for (int i = 0; i < 20; ++i) screen.ScrollOneLine();
    const long long before = AllocationCount();
    for (auto _ : state) screen.Frame();
    halvor::bench::SetPerOp(state, 1, before);
}
BENCHMARK(BM_ScrollList_Still);

} // namespace

int main(int argc, char** argv) {
    return halvor::bench::RunAndPrint(
        argc, argv,
        {
            {"ScrollList 10,000 entries: frame scrolling one line vs standing still", "BM_ScrollList_Scrolling",
             "BM_ScrollList_Still", halvor::bench::Goal::None()},
        });
}
