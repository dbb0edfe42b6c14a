/*
 * Connects a dialog's buttons to the callbacks given to Show. OnCreate looks up the parts that are
 * not set yet and hooks the clicks, and both click handlers go through Press, which runs the
 * callback and then decides by the shown_ counter whether to hide the box.
 */
#include "hotupdate/MessageBox.h"

#include "engine/scene/SceneObject.h"
#include "engine/uikit/Text.h"
#include "ui/UGUIEventListener.h"

namespace halvor {

void MessageBox::OnCreate() {
    // An empty path or a child that is not found gives null, and the checks below then leave that
    // part unconnected.
    auto find = [this](const std::string& path) -> engine::SceneObject* {
        engine::Transform* t = path.empty() ? nullptr : transform()->Find(path);
        return t ? t->sceneObject() : nullptr;
    };
    if (!ConfirmBtn) ConfirmBtn = find(confirmPath_);
    if (!CancelBtn) CancelBtn = find(cancelPath_);
    if (!TipText) {
        if (auto* o = find(tipPath_)) TipText = o->GetComponent<engine::ui::Text>();
    }
    if (ConfirmBtn)
        UGUIClickListener::Get(ConfirmBtn)->onClick = PointerDelegate::Bind<&MessageBox::OnConfirmClick>(this);
    if (CancelBtn) UGUIClickListener::Get(CancelBtn)->onClick = PointerDelegate::Bind<&MessageBox::OnCancelClick>(this);
}

void MessageBox::Show(const std::string& tip, Action onConfirm, Action onCancel) {
    if (TipText) TipText->SetText(tip);
    _onConfrim = std::move(onConfirm);
    _onCancel = std::move(onCancel);
    ++shown_;
    sceneObject()->SetActive(true);
}

void MessageBox::Hide() { sceneObject()->SetActive(false); }

void MessageBox::OnConfirmClick(engine::SceneObject*, engine::ui::PointerEventData*) { Press(_onConfrim); }
void MessageBox::OnCancelClick(engine::SceneObject*, engine::ui::PointerEventData*) { Press(_onCancel); }

void MessageBox::Press(const Action& action) {
    // For example, shown_ is 1 here; a callback that calls Show makes it 2, so the box is not
    // hidden.
    const unsigned before = shown_;
    Action call = action; // the callback may show the box again and replace it
    if (call) call();
    // A box shown again from inside the callback (a retry that failed at once) stays up.
    if (shown_ == before) Hide();
}

} // namespace halvor
