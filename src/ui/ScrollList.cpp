/*
 * Keeps a small pool of views and moves them over a much larger range of entries. Init finds the
 * scroll area and its content, Layout works out the pool size and the first position, and
 * SetChildCount fills the pool and sizes the content. After that, scrolling reaches UpdateRectItem
 * through OnValueChanged, and the jump methods call it directly. A view's name is the record of
 * which entry it shows, so renaming a view elsewhere breaks the binding.
 */
#include "ui/ScrollList.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/scene/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/ScrollRect.h"

namespace halvor {

using engine::Vector2;
using engine::ui::RectTransform;

namespace {
constexpr Vector2 TopLeft{0, 1};

// The size is read first because moving the anchors changes what the size delta means. With both
// anchors on one point the delta is the size itself, so writing it back keeps the rectangle as
// large as it was.
void PinTopLeft(RectTransform* rt) {
    Vector2 size = rt->size();
    rt->SetAnchorMin(TopLeft);
    rt->SetAnchorMax(TopLeft);
    rt->SetPivot(TopLeft);
    rt->SetSizeDelta(size);
}

// Rounds up: 7 entries at 3 per line give (7 + 2) / 3 = 3 lines. The divisor must be positive.
int CeilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }
} // namespace

ScrollList::ScrollList() { arrangement = Arrangement::Vertical; }

void ScrollList::Init() {
    // A second call does nothing once setup succeeded. When the content was not found the flag
    // stays false, so a later call tries again.
    if (_inited) return;
    if (maxPerLine <= 0) maxPerLine = 1;
    items.clear();
    contains.clear();
    outOfContains.clear();
    scrollRect = sceneObject()->GetComponent<engine::ui::ScrollRect>();
    if (scrollRect) {
        _valueChanged = scrollRect->onValueChanged.AddScoped(valueChangedHandler());
        content = scrollRect->content();
    }
    if (!content) {
        engine::Log::Error("ScrollRect " + sceneObject()->name() + " Has No Content, Please Check And Retry.");
        return;
    }
    viewPort = WindowSize();
    PinTopLeft(content);
    _inited = true;
}

void ScrollList::OnFirstRun() {
    ReBuild();
    _repeatRenderList.clear();
}

// A list taken off an area that stays must not be called by it any more; an area gone first leaves
// nothing to remove.
void ScrollList::OnDestroy() { _valueChanged.Disconnect(); }

Vector2 ScrollList::WindowSize() const {
    RectTransform* view = scrollRect ? scrollRect->viewport() : nullptr;
    return view ? view->size() : Vector2{};
}

float ScrollList::LinePitch() const {
    return arrangement == Arrangement::Vertical ? itemSize.y + rowSpace : itemSize.x + columuSpace;
}

void ScrollList::Layout(bool gapsInPitch) {
    items.clear();
    // The old views are hidden, not destroyed. They stay children of the content, and CreateItem
    // takes them back into the pool by child index.
    for (std::size_t i = 0; i < content->childCount(); ++i) content->GetChild(i)->sceneObject()->SetActive(false);
    const Vector2 window = WindowSize();
    const float W = window.x, H = window.y, perLine = static_cast<float>(maxPerLine);
    // The pool covers the lines one window holds plus a spare; a pitch of nothing cannot be scrolled.
    const float pitch = gapsInPitch ? LinePitch() : (arrangement == Arrangement::Vertical ? itemSize.y : itemSize.x);
    totalCount = 0;
    if (arrangement == Arrangement::Vertical) {
        // This counts lines, not items. A window 500 high with a pitch of 120 gives ceil(4.17) + 1
        // = 6, enough for a line cut off at each edge.
        if (pitch > 0) totalCount = static_cast<int>(std::ceil(H / pitch)) + 1;
        // A line has one gap fewer than it has items. Three items 100 wide with gaps of 10 make
        // 320, so Middle in a window 400 wide starts at 200 - 160 = 40.
        const float lineWidth = itemSize.x * perLine + columuSpace * (perLine - 1);
        float x = marginLeft;
        if (horizontalAlign == HorizontalAlign::Middle)
            x = W * 0.5f - lineWidth * 0.5f;
        else if (horizontalAlign == HorizontalAlign::Right)
            x = W - marginRight - lineWidth;
        // Y grows upwards from the top left corner, so positions further down are negative.
        startPos = {x, -marginTop};
    } else if (arrangement == Arrangement::Horizontal) {
        if (pitch > 0) totalCount = static_cast<int>(std::ceil(W / pitch)) + 1;
        const float lineHeight = itemSize.y * perLine + rowSpace * (perLine - 1);
        float y = -marginTop;
        if (verticalAlign == VerticalAlign::Middle)
            y = -(H * 0.5f - lineHeight * 0.5f);
        else if (verticalAlign == VerticalAlign::Bottom)
            y = -(H - marginBottom - lineHeight);
        startPos = {marginLeft, y};
    }
}

void ScrollList::ReBuild() {
    if (!CanBuild()) return;
    Layout(true);
    // Emptied before the forced pass in SetChildCount so that no entry is skipped. BackTop then
    // runs a second forced pass, in which entries already listed by the first are not filled
    // again.
    _repeatRenderList.clear();
    SetChildCount(childCount, false);
    BackTop();
}

// Without BackTop the content stays where it was, and SetChildCount pulls it back only if it now
// ends short of the window. Leaving the gaps out of the pitch gives at least as many pooled lines,
// provided the gaps are not negative.
void ExScrollList::ReBuild() {
    if (!CanBuild()) return;
    Layout(false);
    _repeatRenderList.clear();
    SetChildCount(childCount, true);
    scrollRect->onValueChanged.Clear();
    scrollRect->onValueChanged.Add(valueChangedHandler());
}

void ScrollList::SetItem(engine::SceneObject* child) {
    if (!child) return;
    item = child;
    auto* rt = RectTransform::Of(child);
    rt->SetPivot(TopLeft);
    // The template's own size replaces a size set earlier through SetSizeDelta.
    itemSize = rt->size();
    ReBuild();
}

Vector2 ScrollList::Offset(int index) const {
    const int c = index % maxPerLine, l = index / maxPerLine;
    const float fc = static_cast<float>(c), fl = static_cast<float>(l);
    if (arrangement == Arrangement::Vertical) return {fc * (itemSize.x + columuSpace), -fl * (itemSize.y + rowSpace)};
    return {fl * (itemSize.x + columuSpace), -fc * (itemSize.y + rowSpace)};
}

void ScrollList::SetChildCount(int value, bool) {
    childCount = std::max(value, 0);
    // Before a layout has run there is no pool to fill. The count is already stored, so the next
    // ReBuild picks it up.
    if (totalCount <= 0 || maxPerLine <= 0) return;
    // With 100 entries, 6 lines and 3 per line the pool stops at 18 views. It only grows here;
    // views left over after a smaller count are hidden by UpdateRectItem.
    const int poolSize = std::min(value, totalCount * maxPerLine);
    while (static_cast<int>(items.size()) < poolSize) {
        const int k = static_cast<int>(items.size());
        CreateItem(k);
        auto* rt = RectTransform::Of(items.back()->sceneObject());
        rt->SetAnchorMin(TopLeft);
        rt->SetAnchorMax(TopLeft);
        rt->SetPivot(TopLeft);
        rt->SetAnchoredPosition(startPos + Offset(k));
    }
    if (!content) return;
    const int L = CeilDiv(childCount, maxPerLine);
    // An empty list has no gap to count, so its content is the margins alone, never negative.
    const float lines = static_cast<float>(L), gaps = static_cast<float>(std::max(L - 1, 0)),
                perLine = static_cast<float>(maxPerLine);
    Vector2 position = content->anchoredPosition();
    if (arrangement == Arrangement::Horizontal) {
        const float width = marginLeft + marginRight + itemSize.x * lines + columuSpace * gaps;
        const float height =
            std::max(viewPort.y, marginTop + marginBottom + itemSize.y * perLine + rowSpace * (perLine - 1));
        content->SetSizeDelta({width, height});
        // Content 1000 wide in a window of 400 may move left to -600 at most. After the list
        // shrinks, this brings the last line back to the window's far edge.
        if (width > viewPort.x && position.x < viewPort.x - width)
            content->SetAnchoredPosition({viewPort.x - width, position.y});
    } else {
        const float width =
            std::max(marginLeft + marginRight + itemSize.x * perLine + columuSpace * (perLine - 1), viewPort.x);
        const float height = marginTop + marginBottom + itemSize.y * lines + rowSpace * gaps;
        content->SetSizeDelta({width, height});
        // The vertical case mirrors this with a positive y, since content moves up as the list
        // scrolls down.
        if (height > viewPort.y && position.y > height - viewPort.y)
            content->SetAnchoredPosition({position.x, height - viewPort.y});
    }
    // Forced, because the data behind an entry may have changed even where its index has not.
    UpdateRectItem(GetCurLineIndex(), true);
}

void ScrollList::CreateItem(int index) {
    // Views are held by their rectangles: taking one later could replace a plain transform.
    engine::Transform* view = nullptr;
    // Children already under the content are used before new copies are made, so OnItemCreate runs
    // only for fresh copies. The index must equal the current pool size to keep pool and child
    // order aligned.
    if (static_cast<std::size_t>(index) < content->childCount()) {
        view = RectTransform::Of(content->GetChild(static_cast<std::size_t>(index))->sceneObject());
    } else {
        engine::SceneObject* copy = engine::Instantiate(item, content, false);
        view = RectTransform::Of(copy);
        view->SetLocalRotation({});
        view->SetLocalScale({1, 1, 1});
        if (OnItemCreate) OnItemCreate(RectTransform::Of(copy));
    }
    view->sceneObject()->SetName(std::to_string(index));
    items.push_back(view);
}

// The whole name must be a decimal number: "12" gives 12, while a name with other text gives -1
// and marks the view as free.
int ScrollList::EntryOf(const engine::Transform* view) {
    const std::string& name = view->sceneObject()->name();
    int entry = -1;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), entry);
    return error == std::errc() && end == name.data() + name.size() ? entry : -1;
}

// With a top margin of 10, a pitch of 60 and the content moved up by 135, the result is floor(125
// / 60) = 2.
int ScrollList::GetCurLineIndex() const {
    if (!content) return 0;
    const float pitch = LinePitch();
    if (pitch <= 0) return 0;
    // The first line that still shows part of itself below the top margin.
    if (arrangement == Arrangement::Vertical)
        return static_cast<int>(std::floor(std::max(0.0f, content->anchoredPosition().y - marginTop) / pitch));
    if (arrangement == Arrangement::Horizontal)
        return static_cast<int>(std::floor(std::max(0.0f, -content->anchoredPosition().x - marginLeft) / pitch));
    return 0;
}

void ScrollList::UpdateRectItem(int line, bool force) {
    if (line < 0 || maxPerLine <= 0) return;
    startIndex = line * maxPerLine;
    endIndex = std::min((line + totalCount) * maxPerLine, childCount);
    // The end is capped by the entry count and can fall below the start, so the length is held at
    // zero.
    contains.assign(static_cast<std::size_t>(std::max(0, endIndex - startIndex)), -1);
    outOfContains.clear();
    for (std::size_t k = 0; k < items.size(); ++k) {
        engine::SceneObject* view = items[k]->sceneObject();
        const int entry = EntryOf(items[k]);
        if (entry < startIndex || entry >= endIndex) {
            outOfContains.push_back(static_cast<int>(k));
            view->SetActive(false);
        } else {
            view->SetActive(true);
            contains[static_cast<std::size_t>(entry - startIndex)] = static_cast<int>(k);
        }
    }
    std::size_t nextFree = 0;
    for (int i = startIndex; i < endIndex; ++i) {
        const int shown = contains[static_cast<std::size_t>(i - startIndex)];
        if (shown < 0) {
            if (nextFree >= outOfContains.size()) break;
            engine::Transform* view = items[static_cast<std::size_t>(outOfContains[nextFree++])];
            view->sceneObject()->SetActive(true);
            RectTransform::Of(view->sceneObject())->SetAnchoredPosition(startPos + Offset(i));
            // Renamed before the callback, so EntryOf already gives the new entry inside it.
            view->sceneObject()->SetName(std::to_string(i));
            if (onItemRender) onItemRender(i, view);
        } else if (force && onItemRender &&
                   std::find(_repeatRenderList.begin(), _repeatRenderList.end(), i) == _repeatRenderList.end()) {
            // Remembers entries refilled in place, so that further forced passes skip them until
            // the list is emptied, as BackTop and RefreshViewItem do at their end.
            _repeatRenderList.push_back(i);
            onItemRender(i, items[static_cast<std::size_t>(shown)]);
        }
    }
    scrollLineIndex = line;
}

void ScrollList::AddChild(int index) {
    // The index is only checked, not used as a position. The list holds just a count, and
    // onItemRender supplies what each entry shows.
    if (index >= 0) SetChildCount(childCount + 1, false);
}

void ScrollList::RemoveChild(int index) {
    if (index >= 0 && index < childCount) SetChildCount(childCount - 1, false);
}

void ScrollList::SetViewPort(Vector2 port) {
    if (port == viewPort) return;
    viewPort = port;
    // Rebuilding also returns a plain ScrollList to the top.
    ReBuild();
}

void ScrollList::SetMaxPerLine(int max) {
    // No line holds fewer than one item; zero would leave every placement undefined.
    maxPerLine = std::max(max, 1);
    ReBuild();
}

void ScrollList::BackTop() {
    if (!content) return;
    content->SetAnchoredPosition({0, 0});
    UpdateRectItem(0, true);
    _repeatRenderList.clear();
}

void ScrollList::BackBottom() {
    if (!content || maxPerLine <= 0) return;
    const Vector2 size = content->size();
    if (arrangement == Arrangement::Vertical)
        content->SetAnchoredPosition({0, std::max(0.0f, size.y - viewPort.y)});
    else
        content->SetAnchoredPosition({std::min(0.0f, viewPort.x - size.x), 0});
    const int line = CeilDiv(childCount, maxPerLine) - totalCount + 1;
    if (line >= 0) UpdateRectItem(line, true);
    _repeatRenderList.clear();
}

void ScrollList::FocusOnItem(int index) {
    if (!content || maxPerLine <= 0 || index < 0) return;
    // Scroll by the entry's line, so that the whole entry ends inside the window (its far edge on the
    // window's far edge), never past either end of the content.
    const float line = static_cast<float>(index / maxPerLine);
    const Vector2 size = content->size();
    if (arrangement == Arrangement::Vertical) {
        // With no margin, items 50 high, gaps of 10, one per line and a window of 200, entry 7
        // ends at 470 and the content moves to 270. Early entries give a negative value, which the
        // clamp turns into 0.
        const float end = marginTop + line * (itemSize.y + rowSpace) + itemSize.y;
        content->SetAnchoredPosition({0, std::clamp(end - viewPort.y, 0.0f, std::max(0.0f, size.y - viewPort.y))});
    } else {
        const float end = marginLeft + line * (itemSize.x + columuSpace) + itemSize.x;
        content->SetAnchoredPosition({-std::clamp(end - viewPort.x, 0.0f, std::max(0.0f, size.x - viewPort.x)), 0});
    }
    UpdateRectItem(GetCurLineIndex(), true);
    _repeatRenderList.clear();
}

void ScrollList::RefreshViewItem() {
    // Keeps the line and refills the views in place, for when data changed but the scroll position
    // did not.
    UpdateRectItem(scrollLineIndex, true);
    _repeatRenderList.clear();
}

// The small tolerance keeps rounding in the sizes from counting as overflow.
bool ScrollList::HScrollingNeeded() const { return content && content->size().x - WindowSize().x > 0.01f; }
bool ScrollList::VScrollingNeeded() const { return content && content->size().y - WindowSize().y > 0.01f; }

void ScrollList::OnValueChanged(Vector2) {
    const int line = GetCurLineIndex();
    // Movement within one line needs no rebinding. When the line does change, views that stay in
    // range are not refilled.
    if (line != scrollLineIndex) UpdateRectItem(line, false);
}

} // namespace halvor
