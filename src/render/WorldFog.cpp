/*
 * Keeps each cell's state in m_Nodes and its colour in m_Buffers, index for index, and copies the
 * colours into the texture with Upload. InitParams has to come before LoadJson, which sizes the
 * grid from the width and height stored there; LoadJson fills the nodes and CreateFog builds the
 * texture from them. UpdateNodes then starts a fade, OnFrame advances it, and FinishFade settles
 * the changed cells.
 */
#include "render/WorldFog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppConst.h"
#include "render/EffectShaders.h"
#include "engine/scene/Log.h"
#include "engine/io/FileWriter.h"
#include "engine/io/SafePath.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace halvor {
namespace {
constexpr std::uint8_t On = 255;
} // namespace

// The first and third bytes describe the old state, the second and fourth the new one. Encode(0,
// 1) gives {255, 0, 0, 255}; a state other than 0 or 1 leaves its bytes at 0.
WorldFog::Pixel WorldFog::Encode(int oldState, int newState) {
    return {oldState == 0 ? On : std::uint8_t{0}, newState == 0 ? On : std::uint8_t{0},
            oldState == 1 ? On : std::uint8_t{0}, newState == 1 ? On : std::uint8_t{0}};
}

void WorldFog::OnCreate() {
    EffectShaders::Register();
    m_SpriteRender = sceneObject()->GetComponent<engine::SpriteRenderer>();
    if (m_SpriteRender && !m_SpriteRender->sharedMaterial)
        m_SpriteRender->sharedMaterial = std::make_shared<engine::Material>("WorldFog", "Custom/WorldFog");
}

void WorldFog::InitParams(int width, int height, float zOrder, int sortingOrder, float speed, float delay) {
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
    if (m_SpriteRender) {
        m_SpriteRender->material()->SetInt("_SizeX", m_Width);
        m_SpriteRender->material()->SetInt("_SizeY", m_Height);
        m_SpriteRender->sortingOrder = sortingOrder;
    }
    transform()->SetLocalScale({static_cast<float>(width), static_cast<float>(height), 1});
    engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({p.x, p.y, zOrder});
    m_Speed = speed;
    m_Delay = delay;
}

std::vector<engine::Vector3> WorldFog::LoadJson(const std::string& userId, int mapId) {
    // The player id comes from scripts: it must stay one folder below the fog folder.
    const std::string folder = AppConst::DataPath() + "OpenWorldPath/";
    const bool safe = engine::IsSafeRelativePath(userId) && userId.find('/') == std::string::npos;
    // Cleared first, so a refused id leaves it empty and WriteJson saves nothing; the fog itself
    // still starts, with every cell 0.
    m_Path.clear();
    std::string text;
    if (safe) {
        std::error_code ec;
        std::filesystem::create_directories(folder + userId, ec);
        m_Path = folder + userId + "/" + std::to_string(mapId) + ".json";
        if (std::ifstream in{m_Path, std::ios::binary}) {
            std::ostringstream s;
            s << in.rdbuf();
            text = s.str();
        }
    } else {
        engine::Log::Error("WorldFog: unsafe player id, the fog is not saved: " + userId);
    }
    const int count = m_Width * m_Height;
    std::vector<int> states(static_cast<std::size_t>(count), 0);
    if (!text.empty()) {
        // Parsing without exceptions turns malformed text into a value that is no object, so the
        // states stay 0 as with a missing file. A saved array of another length is ignored too,
        // and WriteJson below then replaces the file.
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_object() && json.contains("data") && json["data"].is_array() &&
            json["data"].size() == states.size()) {
            for (int i = 0; i < count; ++i)
                if (json["data"][i].is_number()) states[i] = json["data"][i].get<int>();
        }
    }
    m_Nodes.clear();
    for (int i = 0; i < count; ++i)
        m_Nodes.push_back({static_cast<float>(i), static_cast<float>(states[i]), static_cast<float>(mapId)});
    WriteJson();
    CreateFog();
    return m_Nodes;
}

void WorldFog::WriteJson() {
    if (m_Path.empty()) return;
    nlohmann::json data = nlohmann::json::array();
    for (const auto& n : m_Nodes) data.push_back(static_cast<int>(n.y));
    if (!engine::WriteFileReplacing(m_Path, nlohmann::json{{"data", data}}.dump()))
        engine::Log::Error("WorldFog: cannot write " + m_Path);
}

void WorldFog::CreateFog() {
    m_Texture = std::make_shared<engine::Texture>("WorldFog", m_Width, m_Height);
    m_Texture->SetFilterMode(engine::FilterMode::Point);
    // A negative state matches neither branch below and keeps this all-zero pixel; a positive one
    // is folded to 1, so a saved 3 becomes 1 in m_Nodes.
    m_Buffers.assign(m_Nodes.size(), Pixel{0, 0, 0, 0});
    for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
        float& state = m_Nodes[i].y;
        if (state == 0) {
            m_Buffers[i] = Encode(0, 0);
        } else if (state > 0) {
            state = 1;
            m_Buffers[i] = Encode(1, 1);
        }
    }
    Upload();
    if (m_SpriteRender) m_SpriteRender->material()->SetTexture("_Texture", m_Texture);
}

void WorldFog::Upload() {
    if (!m_Texture) return;
    auto& pixels = m_Texture->pixels();
    // Cell i is pixel (i % width, i / width) counted from the bottom row; pictures store rows from the top.
    for (std::size_t i = 0; i < m_Buffers.size(); ++i) {
        // With width 4 and height 3, cell 1 has x 1 and row 0 from the bottom, so it lands at byte
        // (2 * 4 + 1) * 4 = 36.
        const int x = static_cast<int>(i) % m_Width, rowFromBottom = static_cast<int>(i) / m_Width;
        const std::size_t at = (static_cast<std::size_t>(m_Height - 1 - rowFromBottom) * m_Width + x) * 4;
        std::copy(m_Buffers[i].begin(), m_Buffers[i].end(), pixels.begin() + static_cast<std::ptrdiff_t>(at));
    }
    m_Texture->MarkChanged();
}

void WorldFog::UpdateNodes(const std::vector<engine::Vector3>& nodes) {
    // A fade still running is settled first: its cells take their final colour and the list is
    // emptied before new changes are added.
    if (m_Bool) {
        m_Bool = false;
        FinishFade();
    }
    for (const auto& node : nodes) {
        const int index = static_cast<int>(node.x);
        if (!ValidCell(index)) {
            engine::Log::Error("WorldFog: no cell " + std::to_string(index));
            continue;
        }
        const int last = static_cast<int>(m_Nodes[index].y), cur = static_cast<int>(node.y);
        // A cell named twice with the same state keeps its first colour: going from 0 to 1, the
        // second entry sees 1 and 1 and must not overwrite the fade.
        if (last != cur && last >= 0 && cur >= 0) m_Buffers[index] = Encode(last, cur);
        m_ChangingList.push_back({index, last, cur});
        m_Nodes[index].y = static_cast<float>(cur);
    }
    Upload();
    m_Alpha = 0;
    m_Bool = true;
    WriteJson();
}

void WorldFog::OnFrame() {
    if (!m_Bool) return;
    m_Alpha += engine::Time::fixedDeltaTime() * m_Speed;
    // The delay is measured in m_Alpha units, not seconds: with speed 2, delay 1 and a step of
    // 0.02, alpha gains 0.04 a call, so the fade starts after about 25 calls and ends after about
    // 50.
    float progress = m_Alpha - m_Delay;
    if (progress >= 1) {
        m_Bool = false;
        FinishFade();
        progress = 1;
    }
    if (m_SpriteRender) m_SpriteRender->material()->SetFloat("_Alpha", std::max(0.0f, progress));
}

void WorldFog::FinishFade() {
    for (const ChangingNode& change : m_ChangingList)
        if (change.curValue >= 0) m_Buffers[change.index] = Encode(change.curValue, change.curValue);
    m_ChangingList.clear();
    Upload();
}

} // namespace halvor
