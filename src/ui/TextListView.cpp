/*
 * Feeds text lines to the engine's list view, which is fetched or added on first use and then
 * cached. AddLine stores the text; the list's show callback later reads it by index, sizes the
 * item and records the height.
 */
#include "ui/TextListView.h"

#include "engine/scene/SceneObject.h"
#include "engine/uikit/ListView.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/Text.h"

namespace halvor {

using namespace engine;
using namespace engine::ui;

ListView* TextListView::listView() {
    if (list_) return list_;
    list_ = sceneObject()->GetComponent<ListView>();
    if (!list_) list_ = sceneObject()->AddComponent<ListView>();
    list_->onShowItem = [this](int index, SceneObject* view) {
        Transform* child = view->transform()->Find("Text");
        Text* label = child ? child->sceneObject()->GetComponent<Text>() : nullptr;
        if (!label) label = view->GetComponent<Text>();
        if (!label) return;
        label->SetText(lines_[index].TextData);
        // The item follows its label's height, as a vertical layout around it would.
        float height = label->preferredHeight();
        RectTransform::Of(view)->SetSizeWithCurrentAnchors(1, height);
        lines_[index].Height = height;
    };
    return list_;
}

int TextListView::AddLine(const std::string& text) {
    // Stored before Append, so that the callback finds lines_[index] even if the item is shown at
    // once.
    lines_.push_back({text, 0});
    listView()->Append(1);
    return static_cast<int>(lines_.size()) - 1;
}

} // namespace halvor
