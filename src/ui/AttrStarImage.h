// A filled star (radar) chart of integer attributes: one tip per attribute, at a distance of
// value / MaxValue of the rectangle's width along its axis, axes turning clockwise from
// StartDirection; an optional marker image sits at each tip.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/resources/Material.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/MeshGraphic.h"

namespace halvor {

class AttrStarImage : public engine::ui::MeshGraphic {
public:
    std::vector<std::int32_t> Attributes;
    std::shared_ptr<engine::Material> Material;
    engine::ui::Image* NodeImage = nullptr;
    float MaxValue = 100;
    engine::Vector3 StartDirection{0, 1, 0};
    std::vector<engine::ui::Image*> nodeList;

    void SetMax(int max);
    void SetValue(int index, int value);
    void UpdateDisplay();
    void Hide() { ClearMesh(); }
    // Preview: five axes growing together by one every 0.1 s up to MaxValue.
    void Test();

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    engine::Routine Grow();
};

} // namespace halvor
