// An on-screen stick for moving the character: the knob follows the finger within Radius of its rest
// position, a square dead zone ignores small movements, and one of eight labels of the map's diagonal
// grid ("UR" for straight right, "UL" up, "DL" left, "DR" down, "U", "L", "D", "R" between) is
// reported whenever it changes; an empty label means none.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"
#include "engine/uikit/EventData.h"

namespace engine::ui {
class Image;
class RectTransform;
} // namespace engine::ui

namespace halvor {

class JoyStick : public engine::Behaviour, public engine::ui::IDragHandler, public engine::ui::IEndDragHandler {
public:
    engine::Delegate<void(const std::string&)> onDirChange;
    engine::ui::RectTransform* handle = nullptr;
    std::vector<engine::ui::Image*> dirImg;
    float Radius = 170;
    float invalidRadius = 50;
    engine::Vector2 originPosition{};
    std::string lastDir;
    bool dragAble = true;

    void InitHandlePos();
    void SetActive(bool active);
    void SetDir(const std::string& label);
    // The label of a movement from the rest position; empty inside the dead zone.
    std::string DirectionOf(engine::Vector2 d) const;

    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

protected:
    void OnFirstRun() override;

private:
    void Recentre();
};

} // namespace halvor
