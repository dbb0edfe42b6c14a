#include "ui/AttrStarImage.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/scene/Prefab.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/RectTransform.h"

namespace halvor {

using engine::Vector3;

void AttrStarImage::OnCreate() {
    MeshGraphic::OnCreate();
    if (NodeImage && nodeList.empty()) nodeList.push_back(NodeImage);
}

void AttrStarImage::OnDisable() {
    ClearMesh();
    MeshGraphic::OnDisable();
}

void AttrStarImage::SetMax(int max) {
    Attributes.assign(static_cast<std::size_t>(std::max(max, 0)), 0);
    if (!NodeImage) return;
    // The template is marker 0 also when it was set after the chart was made.
    if (nodeList.empty()) nodeList.push_back(NodeImage);
    // Existing markers are reused: going from 5 axes to 3 and then to 6 adds just one copy,
    // "Node5".
    for (int i = static_cast<int>(nodeList.size()); i < max; ++i) {
        engine::SceneObject* copy = engine::Instantiate(NodeImage->sceneObject(), transform(), false);
        copy->SetName("Node" + std::to_string(i));
        if (auto* image = copy->GetComponent<engine::ui::Image>()) nodeList.push_back(image);
    }
}

void AttrStarImage::SetValue(int index, int value) {
    if (index < 0 || index >= static_cast<int>(Attributes.size())) return;
    Attributes[static_cast<std::size_t>(index)] = value;
}

void AttrStarImage::UpdateDisplay() {
    const int n = static_cast<int>(Attributes.size());
    for (std::size_t i = 0; i < nodeList.size(); ++i)
        if (nodeList[i]) nodeList[i]->SetEnabled(static_cast<int>(i) < n);
    const float radius = rectTransform() ? rectTransform()->rect().width : 0;
    const engine::ui::Color32 colour = engine::ui::Color32::From(color());
    std::vector<engine::ui::UIVertex> vertices{{{0, 0, 0}, colour, {}}};
    std::vector<int> indices;
    for (int j = 0; j < n; ++j) {
        const double a = 2 * std::numbers::pi * j / n;
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        // Rotates StartDirection clockwise by the angle. From (0, 1), the second of four axes is
        // at 90 degrees and points to (1, 0). The vector is not normalised, so its length scales
        // the chart.
        const Vector3 dir{c * StartDirection.x + s * StartDirection.y, c * StartDirection.y - s * StartDirection.x, 0};
        // A maximum of nothing reaches nowhere rather than dividing by zero.
        const float reach =
            MaxValue != 0 ? static_cast<float>(Attributes[static_cast<std::size_t>(j)]) / MaxValue * radius : 0;
        // With a value of 50, a MaxValue of 100 and a width of 200 the tip lies 100 from the
        // centre. Values above MaxValue are not clamped and reach further.
        const Vector3 tip = dir * reach;
        vertices.push_back({tip, colour, {}});
        if (NodeImage && static_cast<std::size_t>(j) < nodeList.size() && nodeList[static_cast<std::size_t>(j)])
            nodeList[static_cast<std::size_t>(j)]->transform()->SetLocalPosition(tip);
        // Vertex 0 is the centre, so tip j is vertex j + 1. The last triangle returns to vertex 1:
        // five axes end with 0, 5, 1.
        indices.insert(indices.end(), {0, j + 1, j + 1 < n ? j + 2 : 1});
    }
    SetMesh(std::move(vertices), std::move(indices));
    if (Material) SetMaterial(Material);
}

void AttrStarImage::Test() { StartRoutine(Grow()); }

engine::Routine AttrStarImage::Grow() {
    SetMax(5);
    for (int v = 1; v <= static_cast<int>(MaxValue); ++v) {
        co_await engine::WaitSeconds{0.1};
        for (std::size_t i = 0; i < Attributes.size(); ++i) SetValue(static_cast<int>(i), v);
        UpdateDisplay();
    }
}

} // namespace halvor
