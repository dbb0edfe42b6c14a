// The start screen's two-button dialog: Show sets the text and both callbacks and shows the box;
// pressing a button (through its click listener) calls that button's callback, then hides the box.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Text;
class PointerEventData;
} // namespace engine::ui

namespace halvor {

class MessageBox : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::SceneObject* ConfirmBtn = nullptr;
    engine::SceneObject* CancelBtn = nullptr;
    engine::ui::Text* TipText = nullptr;
    // Templates name the buttons and the text by their paths below the box.
    void SetConfirmBtnPath(const std::string& path) { confirmPath_ = path; }
    void SetCancelBtnPath(const std::string& path) { cancelPath_ = path; }
    void SetTipTextPath(const std::string& path) { tipPath_ = path; }

    void Show(const std::string& tip, Action onConfirm, Action onCancel);
    void Hide();

protected:
    void OnCreate() override;

private:
    void OnConfirmClick(engine::SceneObject*, engine::ui::PointerEventData*);
    void OnCancelClick(engine::SceneObject*, engine::ui::PointerEventData*);
    void Press(const Action& action);

    Action _onConfrim;
    Action _onCancel;
    std::string confirmPath_, cancelPath_, tipPath_;
    unsigned shown_ = 0;
};

} // namespace halvor
