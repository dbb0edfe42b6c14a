// The fog over a grid map: one cell state per cell in a small point-filtered texture the fog material
// reads ("_Texture", "_SizeX", "_SizeY", "_Alpha"), fades between old and new states on the fixed step,
// and keeps the states per player and map in a JSON file under the data folder.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/resources/Texture.h"

namespace halvor {

struct ChangingNode {
    int index = 0;
    int lastValue = 0;
    int curValue = 0;
};

class WorldFog : public engine::Behaviour {
public:
    using Pixel = std::array<std::uint8_t, 4>;

    void InitParams(int width, int height, float zOrder, int sortingOrder, float speed, float delay);
    // The cells as (index, state, mapId), from the saved file when it fits the grid, else all 0.
    std::vector<engine::Vector3> LoadJson(const std::string& userId, int mapId);
    // Each vector: x the cell index, y its new state.
    void UpdateNodes(const std::vector<engine::Vector3>& nodes);

    // The colour of a cell going from `oldState` to `newState` (a settled cell has both equal).
    static Pixel Encode(int oldState, int newState);

    const std::string& path() const { return m_Path; }
    const std::shared_ptr<engine::Texture>& texture() const { return m_Texture; }
    const std::vector<engine::Vector3>& nodes() const { return m_Nodes; }
    const std::vector<Pixel>& buffers() const { return m_Buffers; }
    const std::vector<ChangingNode>& changingList() const { return m_ChangingList; }
    float alpha() const { return m_Alpha; }
    bool fading() const { return m_Bool; }
    engine::SpriteRenderer* spriteRenderer() const { return m_SpriteRender; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void WriteJson();
    void CreateFog();
    void FinishFade();
    void Upload();
    bool ValidCell(int index) const { return index >= 0 && index < static_cast<int>(m_Nodes.size()); }

    std::string m_Path;
    int m_Width = 0, m_Height = 0;
    float m_Speed = 1, m_Delay = 0;
    engine::SpriteRenderer* m_SpriteRender = nullptr;
    std::shared_ptr<engine::Texture> m_Texture;
    std::vector<engine::Vector3> m_Nodes;
    std::vector<Pixel> m_Buffers;
    float m_Alpha = 0;
    bool m_Bool = false;
    std::vector<ChangingNode> m_ChangingList;
};

} // namespace halvor
