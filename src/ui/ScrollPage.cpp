/*
 * Makes a scroll area settle on pages. The item counts are turned into a list of normalized stops,
 * the end of a drag picks one of them as target, and OnFrame eases the position towards it. Init
 * must find the scroll area first, since without one the position reads as 0 and writes do
 * nothing.
 */
#include "ui/ScrollPage.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/uikit/ScrollRect.h"

namespace halvor {

ScrollPage::ScrollPage() : _listPageValue{0} {}

void ScrollPage::Init() {
    _srect = sceneObject()->GetComponent<engine::ui::ScrollRect>();
    UpdateListPageValue();
}

void ScrollPage::SetTotalItemCnt(int count) {
    _totalItemCnt = count;
    UpdateListPageValue();
}

void ScrollPage::SetPerPageItemCount(int count) {
    _perPageItemCnt = count;
    UpdateListPageValue();
}

void ScrollPage::UpdateListPageValue() {
    // Stop 0 is always present, so lookups by page have at least one valid slot.
    _listPageValue.assign(1, 0.0f);
    // Negative counts make no pages, as zero does.
    if (_perPageItemCnt <= 0 || _totalItemCnt < 0) {
        _pageIndex = 0;
        return;
    }
    // This is the last page's index, not the page count. With 12 items at 3 per page it is 3, and
    // the stops are 0, 1/3, 2/3 and 1.
    const int p = std::max(_totalItemCnt / _perPageItemCnt - 1, 0);
    _pageIndex = static_cast<float>(p);
    if (_totalItemCnt != 0 && p > 0)
        for (int k = 1; k <= p; ++k) _listPageValue.push_back(static_cast<float>(k) / static_cast<float>(p));
    if (_easyFactor != 0 && _listPageValue.size() >= 2) {
        _easyTurn = true;
        // The stops are evenly spaced, so the first gap stands for all. A factor of 0.4 with a gap
        // of 1/3 gives a threshold of about 0.067.
        _easyDist = _easyFactor * (_listPageValue[1] - _listPageValue[0]) * 0.5f;
    }
}

void ScrollPage::SetEasyTurn(float factor) {
    // Values outside the open range are ignored. A new factor takes effect at the next
    // UpdateListPageValue.
    if (factor > 0 && factor < 1) _easyFactor = factor;
}

float ScrollPage::Position() const {
    if (!_srect) return 0;
    return IsVertical ? _srect->verticalNormalizedPosition() : _srect->horizontalNormalizedPosition();
}

void ScrollPage::SetPosition(float value) {
    if (!_srect) return;
    if (IsVertical)
        _srect->SetVerticalNormalizedPosition(value);
    else
        _srect->SetHorizontalNormalizedPosition(value);
}

void ScrollPage::OnFrame() {
    // Easing pauses during a drag so that it does not pull against the pointer.
    if (_isDrag || !_srect) return;
    const float now = Position();
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    const float t = std::clamp(engine::Time::deltaTime() * Smooting, 0.0f, 1.0f);
    SetPosition(now + (_targetPos - now) * t);
}

// Picks the nearest stop, the lower one on a tie, and stores it as current page and target. If
// that is the page already shown, a move beyond _easyDist still turns one page: from stop 0 with a
// threshold of 0.067, a release at 0.1 goes to page 1.
int ScrollPage::CalculateIndex() {
    const float a = Position();
    int b = 0;
    for (std::size_t k = 1; k < _listPageValue.size(); ++k)
        if (std::fabs(_listPageValue[k] - a) < std::fabs(_listPageValue[static_cast<std::size_t>(b)] - a))
            b = static_cast<int>(k);
    const int previous = static_cast<int>(_nowindex);
    _targetPos = _listPageValue[static_cast<std::size_t>(b)];
    _nowindex = static_cast<float>(b);
    if (b == previous && _easyTurn) {
        const float at = _listPageValue[static_cast<std::size_t>(b)];
        if (b > 0 && a < at && at - a > _easyDist)
            --b;
        else if (a > at && b < static_cast<int>(_listPageValue.size()) - 1 && a - at > _easyDist)
            ++b;
        _nowindex = static_cast<float>(b);
        _targetPos = _listPageValue[static_cast<std::size_t>(b)];
    }
    return b;
}

void ScrollPage::OnBeginDrag(engine::ui::PointerEventData&) {
    _isDrag = true;
    if (OnBeginDragEvent) OnBeginDragEvent();
}

// Reports the page a release here would reach, without moving the page the drag started from: an
// observer must not change where the drag ends.
void ScrollPage::OnDrag(engine::ui::PointerEventData&) {
    if (!OnCenterChange) return;
    const float page = _nowindex, target = _targetPos;
    const int centre = CalculateIndex();
    _nowindex = page;
    _targetPos = target;
    OnCenterChange(centre);
}

void ScrollPage::OnEndDrag(engine::ui::PointerEventData&) {
    _isDrag = false;
    if (!_listPageValue.empty()) {
        const int page = CalculateIndex();
        if (OnPageChange) OnPageChange(page);
    }
    if (OnEndDragEvent) OnEndDragEvent();
}

void ScrollPage::MoveToIndex(int index) {
    _nowindex = static_cast<float>(std::clamp(index, 0, static_cast<int>(_pageIndex)));
    if (OnPageChange) OnPageChange(static_cast<int>(_nowindex));
    // Read after the callback, so a MoveToIndex made inside it keeps its own page as the target.
    _targetPos = _listPageValue[static_cast<std::size_t>(_nowindex)];
}

void ScrollPage::ResetPage() {
    _nowindex = 0;
    _targetPos = 0;
    if (OnPageChange) OnPageChange(0);
    // Jumps without easing. The target was set to 0 as well, or OnFrame would drag the position
    // back.
    SetPosition(0);
}

} // namespace halvor
