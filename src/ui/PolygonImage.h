// A UI graphic drawn as a polygon around its pivot: one corner per weight, corner 0 straight up and
// the others counter-clockwise at equal angles, each at weight × half the rectangle's smaller side.
// Pointer hits count only inside the polygon, not its whole rectangle.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/uikit/Graphic.h"

namespace halvor {

// The corner weights of a polygon image, as fractions of its half-size.
class PolygonImageEdge {
public:
    std::vector<float> m_Weights;
    bool hasWeights = false; // set once a list was given

    const std::vector<float>* Weights() const { return hasWeights ? &m_Weights : nullptr; }
    // An absent list is ignored.
    void SetWeights(const std::vector<float>* weights) {
        if (!weights) return;
        m_Weights = *weights;
        hasWeights = true;
    }
    int EdgeCount() const { return hasWeights ? static_cast<int>(m_Weights.size()) : 0; }
};

class PolygonImage : public engine::ui::Graphic {
public:
    std::shared_ptr<engine::Texture> m_Texture;
    PolygonImageEdge edgeWeights;

    const std::shared_ptr<engine::Texture>& texture() const { return m_Texture; }
    void SetTexture(std::shared_ptr<engine::Texture> t);
    std::shared_ptr<engine::Texture> mainTexture() const override;
    // Parses the strings into the existing weight slots, index by index; adds or removes none.
    // Strings that are not numbers leave their slot as it was.
    void SetEdgeWeights(const std::vector<std::string>& data);
    // The polygon's corner k in the rectangle's local space.
    engine::Vector2 Corner(int k) const;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const override;

    // True when p lies in the triangle abc, edges included.
    static bool InTriangle(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
};

} // namespace halvor
