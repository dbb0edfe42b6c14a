/*
 * A vertical list that keeps views only for the items in its viewport. Every item has a height, an
 * estimate until it is first shown, and the heights alone decide scroll range and positions.
 * Layout is the centre: changes to count, content or scroll end there, and it releases items that
 * left the view, shows those that came in and places them. Views pass between shown_ and a pool
 * per template name, so scrolling reuses them instead of creating new ones.
 */
#include "engine/uikit/ListView.h"

#include <algorithm>

#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/RectTransform.h"

namespace engine::ui {

// Made on first use. It hangs from the top edge and stretches with the list's width, so moving it
// up by the scroll distance brings lower items into view.
RectTransform* ListView::content() {
    if (content_) return content_;
    content_ = RectTransform::Of(SceneObject::Create("Content", transform()));
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({1, 1});
    content_->SetPivot({0.5f, 1});
    content_->SetSizeDelta({0, 0});
    content_->SetAnchoredPosition({0, 0});
    return content_;
}

float ListView::viewportHeight() const {
    auto* rt = dynamic_cast<RectTransform*>(const_cast<ListView*>(this)->transform());
    return rt ? rt->rect().height : 0.0f;
}

float ListView::contentHeight() const {
    float h = 0;
    for (float v : heights_) h += v;
    // Gaps lie only between items: three of 20 with spacing 5 make 70. The check keeps the
    // unsigned size() - 1 from wrapping on an empty list.
    if (!heights_.empty()) h += spacing * static_cast<float>(heights_.size() - 1);
    return h;
}

float ListView::maxScroll() const { return std::max(0.0f, contentHeight() - viewportHeight()); }

float ListView::ItemTop(int index) const {
    float top = 0;
    for (int i = 0; i < index; ++i) top += heights_[i] + spacing;
    return top;
}

void ListView::SetItemCount(int count) {
    count = std::max(count, 0);
    // Views of dropped items go back to the pool while their indices still exist. Remaining items
    // keep their heights and are not bound again.
    for (int i = count; i < itemCount(); ++i) Release(i);
    heights_.resize(count, estimatedHeight);
    measured_.resize(count, false);
    SetScrollPosition(scroll_);
}

void ListView::Append(int count) {
    // Asked before the insert, because the new items move the end away.
    bool follow = stickToEnd && atEnd();
    heights_.insert(heights_.end(), count, estimatedHeight);
    measured_.insert(measured_.end(), count, false);
    Layout();
    // Measured heights can move the end; once more to land on it.
    if (follow) {
        ScrollToEnd();
        ScrollToEnd();
    }
}

void ListView::RefreshItem(int index) {
    if (index < 0 || index >= itemCount()) return;
    measured_[index] = false;
    // A shown item is bound again in the view it already has, so templateOf is not asked. An item
    // out of view is bound when it scrolls in.
    if (shown_.count(index)) Show(index);
    Layout();
}

void ListView::SetScrollPosition(float position) {
    scroll_ = std::clamp(position, 0.0f, maxScroll());
    Layout();
}

SceneObject* ListView::ViewOf(int index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second.view;
}

// Prefers a pooled view, otherwise clones the template of that name, or the first template when no
// name matches. Returns null if that leaves no template.
SceneObject* ListView::TakeView(const std::string& templateName) {
    auto& pool = pool_[templateName];
    if (!pool.empty()) {
        SceneObject* v = pool.back();
        pool.pop_back();
        v->SetActive(true);
        return v;
    }
    SceneObject* original = templates.empty() ? nullptr : templates.front();
    for (auto* t : templates)
        if (t && t->name() == templateName) original = t;
    if (!original) return nullptr;
    // The template itself is hidden, and only its clones are switched on.
    original->SetActive(false);
    SceneObject* v = Instantiate(original, content(), false);
    v->SetActive(true);
    auto* rt = RectTransform::Of(v);
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    // Zero width on stretched anchors follows the content's width; the height stays the
    // template's.
    rt->SetSizeDelta({0, rt->sizeDelta().y});
    ++made_;
    return v;
}

void ListView::Release(int index) {
    auto it = shown_.find(index);
    if (it == shown_.end()) return;
    // Views are hidden, not destroyed, and filed under the name they were requested by, where
    // TakeView looks for them.
    it->second.view->SetActive(false);
    pool_[it->second.templateName].push_back(it->second.view);
    shown_.erase(it);
}

SceneObject* ListView::Show(int index) {
    auto it = shown_.find(index);
    SceneObject* view = it == shown_.end() ? nullptr : it->second.view;
    if (!view) {
        std::string name =
            templateOf ? templateOf(index) : (templates.empty() || !templates.front() ? "" : templates.front()->name());
        view = TakeView(name);
        if (!view) return nullptr;
        shown_[index] = {view, name};
    }
    // Bound before it is measured, since the callback may change the view's height.
    if (onShowItem) onShowItem(index, view);
    heights_[index] = RectTransform::Of(view)->rect().height;
    measured_[index] = true;
    return view;
}

void ListView::Layout() {
    // Showing an item measures it, which moves the items after it: settle in a few passes.
    for (int pass = 0; pass < 4; ++pass) {
        // Clamped again in each pass, as newly measured heights can shorten the content.
        scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
        float top = scroll_, bottom = scroll_ + viewportHeight();
        std::vector<int> inView;
        float y = 0;
        // Items leave first so their views can serve the ones coming in.
        for (int i = 0; i < itemCount(); ++i) {
            float h = heights_[i];
            // An item that only touches an edge is out. With heights of 20, spacing 5, a viewport
            // of 40 and scroll 20, item 0 ends at 20 and is released, while items 1 and 2 are
            // shown.
            if (y + h > top && y < bottom)
                inView.push_back(i);
            else
                Release(i);
            y += h + spacing;
        }
        bool changed = false;
        for (int i : inView)
            if (!shown_.count(i) || !measured_[i]) {
                float before = heights_[i];
                Show(i);
                changed |= heights_[i] != before;
            }
        // No height moved, so the choice of visible items holds and further passes would repeat
        // it.
        if (!changed) break;
    }
    RectTransform* c = content();
    c->SetSizeDelta({0, contentHeight()});
    c->SetAnchoredPosition({0, scroll_});
    // Shown items in index order: one running sum gives every top.
    float itemTop = 0;
    int summed = 0;
    for (auto& [index, shown] : shown_) {
        // Adds the items skipped since the last shown one, so gaps in the indices still count
        // towards the offset.
        for (; summed < index; ++summed) itemTop += heights_[summed] + spacing;
        // Negative because y points up and items run down from the content's top edge.
        RectTransform::Of(shown.view)->SetAnchoredPosition({0, -itemTop});
    }
}

} // namespace engine::ui
