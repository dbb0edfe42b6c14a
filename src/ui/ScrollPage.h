// Turns a scroll area into a paged view: the scrollable range (its normalised position on one axis)
// is split evenly into pages; letting go of a drag glides the content to the nearest page, and an
// easy turn lets a short drag turn the page. Buttons and scripts move to a page directly.
#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"
#include "engine/uikit/EventData.h"

namespace engine::ui {
class ScrollRect;
}

namespace halvor {

class ScrollPage : public engine::Behaviour,
                   public engine::ui::IBeginDragHandler,
                   public engine::ui::IDragHandler,
                   public engine::ui::IEndDragHandler {
public:
    ScrollPage();

    float Smooting = 5;
    bool IsVertical = false;
    engine::Delegate<void(int)> OnCenterChange;
    engine::Delegate<void(int)> OnPageChange;
    engine::Delegate<void()> OnBeginDragEvent;
    engine::Delegate<void()> OnEndDragEvent;

    int TotalItemCnt() const { return _totalItemCnt; }
    void SetTotalItemCnt(int count);
    int PerPageItemCount() const { return _perPageItemCnt; }
    void SetPerPageItemCount(int count);
    int TotalIndex() const { return static_cast<int>(_pageIndex); }
    int CurIndex() const { return static_cast<int>(_nowindex); }
    // Normalised position of each page, page 0 first.
    const std::vector<float>& pagePositions() const { return _listPageValue; }
    float targetPosition() const { return _targetPos; }
    bool easyTurn() const { return _easyTurn; }
    float easyDistance() const { return _easyDist; }

    void Init();
    void MoveToIndex(int index);
    void BtnLeftGo() { MoveToIndex(CurIndex() - 1); }
    void BtnRightGo() { MoveToIndex(CurIndex() + 1); }
    void ResetPage();
    void SetEasyTurn(float factor);

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

protected:
    void OnCreate() override { Init(); }
    void OnFrame() override;

private:
    void UpdateListPageValue();
    int CalculateIndex();
    float Position() const;
    void SetPosition(float value);

    engine::ui::ScrollRect* _srect = nullptr;
    float _pageIndex = 0;
    bool _isDrag = false;
    std::vector<float> _listPageValue;
    float _targetPos = 0;
    float _nowindex = 0;
    int _totalItemCnt = 0;
    int _perPageItemCnt = 0;
    bool _easyTurn = false;
    float _easyFactor = 0;
    float _easyDist = 0;
};

} // namespace halvor
