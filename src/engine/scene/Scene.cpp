#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Player.h"

namespace engine {

std::shared_ptr<Scene> Scene::Parse(std::string name, std::string_view text, std::string* error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* roots = j.is_object() && j.contains("roots") ? &j["roots"] : nullptr;
    if (!roots || !roots->is_array()) {
        if (error) *error = "scene is not a JSON object with \"roots\"";
        return nullptr;
    }
    std::vector<TemplateNode> nodes;
    for (auto& r : *roots)
        if (!ParseTemplate(r, nodes.emplace_back(), error)) return nullptr;
    return std::make_shared<Scene>(std::move(name), std::move(nodes));
}

void Scene::ResolveReferences(const std::function<AssetPtr(const AssetRef&)>& resolve) {
    for (auto& root : roots_) ResolveTemplateReferences(root, resolve);
}

bool Scene::Open() const {
    Player* player = Player::Current();
    if (!player || destroyed()) return false;
    player->LoadScene(name());
    for (auto& root : roots_) Instantiate(root);
    return true;
}

} // namespace engine
