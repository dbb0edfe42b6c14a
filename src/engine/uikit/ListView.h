// A vertical list of many items of variable height in a viewport: only the items in view have views,
// made from templates chosen per item and reused as the list scrolls. Each item's height is taken
// from its view once it has been shown (the show callback sizes it) and kept for the layout. A chat
// list keeps to its end: while it is scrolled to the end, appended items scroll into view.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/uikit/EventData.h"

namespace engine::ui {

class RectTransform;

class ListView : public Behaviour, public IDragHandler, public IScrollHandler {
public:
    // Item templates by object name, hidden on use; the first is the default.
    std::vector<SceneObject*> templates;
    float spacing = 0;
    // Height of items never shown yet.
    float estimatedHeight = 40;
    // Pixels per scroll-wheel step.
    float scrollSensitivity = 20;
    bool stickToEnd = false;
    // The template name of an item (the first template when unset).
    std::function<std::string(int index)> templateOf;
    // Fills a view for an item; the view's rectangle height after this call is the item's height.
    std::function<void(int index, SceneObject* view)> onShowItem;

    int itemCount() const { return static_cast<int>(heights_.size()); }
    void SetItemCount(int count);
    // Adds items at the end; a list at its end with stickToEnd stays there.
    void Append(int count = 1);
    // Shows the item again (its height may change).
    void RefreshItem(int index);
    void Clear() { SetItemCount(0); }

    // Distance scrolled from the top, 0..maxScroll.
    float scrollPosition() const { return scroll_; }
    void SetScrollPosition(float position);
    float maxScroll() const;
    void ScrollToEnd() { SetScrollPosition(maxScroll()); }
    bool atEnd() const { return scroll_ >= maxScroll() - 0.5f; }
    float contentHeight() const;
    // The item's top, as a distance from the content's top.
    float ItemTop(int index) const;
    float ItemHeight(int index) const { return heights_.at(index); }
    // The view showing an item, or nothing when the item is out of view.
    SceneObject* ViewOf(int index) const;
    // Views made so far (in view and waiting for reuse).
    int viewCount() const { return made_; }
    RectTransform* content();

    void OnDrag(PointerEventData& e) override { SetScrollPosition(scroll_ + e.delta.y); }
    void OnScroll(PointerEventData& e) override { SetScrollPosition(scroll_ - e.scrollDelta.y * scrollSensitivity); }

protected:
    void OnLateFrame() override { Layout(); }

private:
    struct Shown {
        SceneObject* view;
        std::string templateName;
    };
    float viewportHeight() const;
    // Shows the items in view, reusing views, and places them.
    void Layout();
    SceneObject* TakeView(const std::string& templateName);
    void Release(int index);
    SceneObject* Show(int index);

    std::vector<float> heights_;
    std::vector<bool> measured_;
    std::map<int, Shown> shown_;
    std::map<std::string, std::vector<SceneObject*>> pool_;
    RectTransform* content_ = nullptr;
    float scroll_ = 0;
    int made_ = 0;
};

} // namespace engine::ui
