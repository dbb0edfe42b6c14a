// Replays a button's press animation: its tweens are reset and stopped whenever the object is
// enabled, and reset and played forward on every press.
#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/uikit/EventData.h"

namespace engine::ui {
class UITweener;
}

namespace halvor {

class TweenButton : public engine::Behaviour, public engine::ui::IPointerDownHandler {
public:
    std::vector<engine::ui::UITweener*> Tweens;
    void OnPointerDown(engine::ui::PointerEventData& e) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
};

} // namespace halvor
