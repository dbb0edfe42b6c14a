// A virtualised list inside a scroll area: only enough copies of the item template to cover the
// window plus one spare line exist; as the content moves, views that leave the visible range are
// re-used for entries that enter it and the scripts fill them through onItemRender. Entries sit in
// lines of maxPerLine items, lines running down (vertical) or right (horizontal). Each view is named
// with the decimal entry index it shows. ExScrollList rebuilds without losing the scroll position.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"
#include "engine/scene/Math.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
class ScrollRect;
} // namespace ui
} // namespace engine

namespace halvor {

enum class Arrangement { Horizontal = 0, Vertical = 1 };
enum class HorizontalAlign { Left = 0, Middle = 1, Right = 2 };
enum class VerticalAlign { Top = 0, Middle = 1, Bottom = 2 };

class ScrollList : public engine::Behaviour {
public:
    ScrollList();

    engine::Delegate<void(int, engine::Transform*)> onItemRender;
    engine::Delegate<void(engine::ui::RectTransform*)> OnItemCreate;
    Arrangement arrangement = Arrangement::Vertical;
    float rowSpace = 0;
    float columuSpace = 0;
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    float marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
    engine::SceneObject* item = nullptr;
    engine::ui::ScrollRect* scrollRect = nullptr;
    engine::Vector2 viewPort{};
    engine::ui::RectTransform* content = nullptr;
    engine::Vector2 itemSize{};
    std::vector<engine::Transform*> items;
    int childCount = 0;
    int scrollLineIndex = 0;
    int totalCount = 0;
    engine::Vector2 startPos{};
    int startIndex = 0, endIndex = 0;
    int maxPerLine = 0;

    void Init();
    virtual void ReBuild();
    void SetItem(engine::SceneObject* child);
    engine::SceneObject* Child() const { return item; }
    void SetChildCount(int value, bool forceRender);
    int ChildCount() const { return childCount; }
    void AddChild(int index);
    void RemoveChild(int index);
    void SetViewPort(engine::Vector2 port);
    void SetMaxPerLine(int max);
    void SetArrangement(Arrangement arr) { arrangement = arr; }
    void SetHorizontal(HorizontalAlign h) { horizontalAlign = h; }
    void SetVerticle(VerticalAlign v) { verticalAlign = v; }
    void SetSizeDelta(engine::Vector2 size) { itemSize = size; }
    void BackTop();
    void BackBottom();
    void FocusOnItem(int index);
    void RefreshViewItem();
    bool HScrollingNeeded() const;
    bool VScrollingNeeded() const;
    void OnValueChanged(engine::Vector2 value);

    // The entry a pooled view shows now, from its name (-1 for none).
    static int EntryOf(const engine::Transform* view);
    bool inited() const { return _inited; }

protected:
    void OnCreate() override { Init(); }
    void OnFirstRun() override;
    void OnDestroy() override;

    bool CanBuild() const { return scrollRect && content && item; }
    // Empties the pool and lays out the lines: how many the pool covers and where entry 0 sits. The
    // line pitch counts the gap between lines unless told otherwise.
    void Layout(bool gapsInPitch);
    engine::Vector2 Offset(int index) const;
    int GetCurLineIndex() const;
    void UpdateRectItem(int line, bool force);
    void CreateItem(int index);
    // The scroll area's value-changed handler, bound once.
    engine::Delegate<void(engine::Vector2)> valueChangedHandler() {
        return engine::Delegate<void(engine::Vector2)>::Bind<&ScrollList::OnValueChanged>(this);
    }

    engine::ScopedConnection _valueChanged;
    bool _inited = false;
    std::vector<int> _repeatRenderList;
    // Pool position per entry of [startIndex, endIndex), -1 where no view shows it yet.
    std::vector<int> contains;
    std::vector<int> outOfContains;

private:
    float LinePitch() const;
    engine::Vector2 WindowSize() const;
};

// A list whose rebuild keeps the scroll position (and re-renders what stays visible).
class ExScrollList : public ScrollList {
public:
    void ReBuild() override;
};

} // namespace halvor
